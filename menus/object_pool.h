#pragma once
// A pool of reusable scene objects that carry a component T. Objects are made from a template only when
// no idle one is left, are never destroyed by the pool, and wait as inactive children of the pool's
// object. The pool registers itself as the pool of its type when it is created.
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/signal.h"

#include <algorithm>
#include <deque>

template <class T> class ObjectPool : public zb::Component {
public:
    static inline ObjectPool<T>* Instance = nullptr;

    zb::Object* opTemplate = nullptr;
    bool singleton = true;
    zb::Signal<T&> OnGetFromPool;

    // The oldest idle object, or a new one from the template; active when returned. Null without a template.
    T* GetFromObjectPool() {
        T* taken = nullptr;
        while (!pool.empty() && !taken) {
            T* candidate = pool.front();
            pool.pop_front();
            if (stillOurs(candidate))
                taken = candidate;
        }
        if (!taken) {
            if (!opTemplate)
                return nullptr;
            zb::Object& made = engine().instantiate(*opTemplate, &object());
            taken = made.getComponent<T>();
            if (!taken)
                return nullptr;
        }
        taken->object().setActive(true);
        OnGetFromPool.invoke(*taken);
        return taken;
    }

    void ReturnToObjectPool(T& opObject) {
        if (isQuitting)
            return;
        if (std::find(pool.begin(), pool.end(), &opObject) == pool.end())
            pool.push_back(&opObject);
        opObject.object().setParent(&object(), false);
        opObject.object().setActive(false);
    }

    std::size_t idleCount() const { return pool.size(); }
    void onApplicationQuit() override { isQuitting = true; }

protected:
    void awake() override {
        if (singleton)
            Instance = this;
    }
    void onDestroy() override {
        if (Instance == this)
            Instance = nullptr;
    }

private:
    // An idle object still exists while it is one of the pool's children.
    bool stillOurs(T* candidate) const {
        const auto& kids = object().children();
        return std::any_of(kids.begin(), kids.end(), [&](zb::Object* o) {
            return !o->isDestroyed() && o->getComponent<T>() == candidate;
        });
    }

    std::deque<T*> pool;
    bool isQuitting = false;
};
