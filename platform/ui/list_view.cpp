/*
 * Shows a long list with few cell objects by laying out only those near the visible window.
 * reloadData asks the data source for every length, rebuildOffsets turns the lengths into start
 * positions, and layoutCells moves the content, recycles cells that left the window and fetches
 * those that entered. Dragging, the wheel and jumps change scroll_ through setScrollPosition,
 * while update coasts on velocity_ and animates expansions. Whatever changes sizes_ must rebuild
 * offsets_ before the next layout, since the two are read side by side.
 */
#include "platform/ui/list_view.h"

#include "platform/core/clone_map.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {
constexpr float kOverscanCells = 1;     // cells kept beyond each edge, so a slow scroll makes none
constexpr float kDeceleration = 0.135f; // speed left after one second of coasting
constexpr float kWheelStep = 60;        // pixels per wheel notch
} // namespace

// Members not named here start at their defaults, so the copy has no data source and makes no
// cells until it is given one.
ListView::ListView(const ListView& other)
    : Component(other), PointerHandler(other), ScrollHandler(other), DragReceiver(other),
      vertical_(other.vertical_), spacing_(other.spacing_), padding_(other.padding_),
      expandDuration_(other.expandDuration_) {
    // Cells, data source and content are the copy's own (content is found again in onCloned).
    content_ = other.content_;
}

void ListView::onCloned(const CloneMap& map) {
    content_ = map.remap(content_);
    // A content object that is not a direct child of this copy is dropped, and content() then
    // finds or makes one.
    if (content_ == nullptr || content_->parent() != &object())
        content_ = nullptr;
}

void ListView::awake() {
    RectTransform::of(object());
    content();
}

// Only the pointers are forgotten here; the cell objects themselves are not destroyed by this
// code.
void ListView::onDestroy() {
    active_.clear();
    pool_.clear();
}

// Finds the "Content" child or makes it on first use, then keeps the pointer. The placement runs
// whenever the pointer was empty, also for a child that already existed.
Object& ListView::content() {
    if (!content_) {
        content_ = object().findChild("Content");
        if (!content_) {
            content_ = &engine().createObject("Content", &object());
            content_->setLayer(object().layer());
        }
        // Pinned to the top or left edge, so an anchored position of zero shows the start of the
        // list.
        RectTransform& rt = RectTransform::of(*content_);
        if (vertical_)
            rt.place({0.5f, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        else
            rt.place({0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 0});
    }
    return *content_;
}

void ListView::setDataSource(ListViewDataSource* source) {
    source_ = source;
    reloadData();
}

void ListView::setVertical(bool on) {
    vertical_ = on;
    // Forgetting the pointer makes content() place the child again for the new direction during
    // the reload.
    content_ = nullptr;
    reloadData();
}

void ListView::setSpacing(float s) {
    spacing_ = s;
    reloadData();
}

void ListView::setPadding(float p) {
    padding_ = p;
    reloadData();
}

float ListView::viewportLength() const {
    Vec2 s = RectTransform::of(object()).size();
    return vertical_ ? s.y : s.x;
}

float ListView::cellSize(int dataIndex) const {
    return dataIndex >= 0 && dataIndex < int(sizes_.size()) ? sizes_[std::size_t(dataIndex)] : 0;
}

void ListView::reloadData() {
    int n = source_ ? std::max(0, source_->GetNumberOfCells(*this)) : 0;
    sizes_.assign(std::size_t(n), 0);
    // Expansion flags belong to indices, not to the items behind them: those past the new end are
    // dropped, the others stay.
    for (auto it = expanded_.begin(); it != expanded_.end();)
        it = it->first >= n ? expanded_.erase(it) : std::next(it);
    // Animations in progress are abandoned, so the loop below gives their cells the final length
    // at once.
    expandFrom_.clear();
    expandTime_.clear();
    // Negative lengths become 0. With spacing that is not negative the offsets then never
    // decrease, which the binary search in layoutCells relies on.
    for (int i = 0; i < n; ++i)
        sizes_[std::size_t(i)] = std::max(0.0f, isExpanded(i) ? source_->GetExpandedCellViewSize(*this, i)
                                                              : source_->GetCellViewSize(*this, i));
    rebuildOffsets();
    scroll_ = std::clamp(scroll_, 0.0f, scrollSize());
    layoutCells(true);
}

// With padding 8, spacing 8 and lengths 100 and 50, the offsets are 8 and 116 and the total is
// 174: the spacing after the last cell is taken off and the end padding added.
void ListView::rebuildOffsets() {
    offsets_.resize(sizes_.size());
    float at = padding_;
    for (std::size_t i = 0; i < sizes_.size(); ++i) {
        offsets_[i] = at;
        at += sizes_[i] + spacing_;
    }
    float total = sizes_.empty() ? 0 : at - spacing_ + padding_;
    RectTransform& rt = RectTransform::of(content());
    Vec2 viewport = RectTransform::of(object()).size();
    rt.setSizeDelta(vertical_ ? Vec2{viewport.x, total} : Vec2{total, viewport.y});
}

// Continuing that example, 116 + 50 + 8 = 174, so a viewport of 100 can scroll by 74. A list
// shorter than its viewport gives 0.
float ListView::scrollSize() const {
    if (offsets_.empty())
        return 0;
    float total = offsets_.back() + sizes_.back() + padding_;
    return std::max(0.0f, total - viewportLength());
}

void ListView::setScrollPosition(float position) {
    float p = std::clamp(position, 0.0f, scrollSize());
    // An unchanged position is skipped only while cells exist; with none active the layout still
    // runs and can fill the window.
    if (p == scroll_ && !active_.empty())
        return;
    scroll_ = p;
    layoutCells(false);
}

void ListView::jumpToDataIndex(int dataIndex) {
    // Taking off the padding leaves that much room before the cell. Near the end the clamp wins,
    // so the cell may stop further into the viewport.
    if (dataIndex >= 0 && dataIndex < int(offsets_.size()))
        setScrollPosition(offsets_[std::size_t(dataIndex)] - padding_);
}

// Meant to be called from the data source's GetCellView. The cell is not yet in active_;
// layoutCells adds it and sets its index once the source returns it.
ListCellView& ListView::getCellView(const Object& cellTemplate) {
    for (auto it = pool_.begin(); it != pool_.end(); ++it)
        if ((*it)->template_ == &cellTemplate) {
            ListCellView* cell = *it;
            pool_.erase(it);
            cell->object().setActive(true);
            return *cell;
        }
    Object& made = engine().instantiate(cellTemplate, &content());
    made.setActive(true);
    ListCellView* cell = made.getComponent<ListCellView>();
    if (!cell)
        cell = &made.addComponent<ListCellView>();
    // Remembers the template's address, the key by which a pooled cell is matched later.
    cell->template_ = &cellTemplate;
    cell->list_ = this;
    ++created_;
    return *cell;
}

void ListView::recycle(ListCellView& cell) {
    cell.object().setActive(false);
    cell.dataIndex_ = -1;
    pool_.push_back(&cell);
}

// active_ is in order of arrival: scrolling back appends lower indices after higher ones, hence
// the sort on a copy.
std::vector<ListCellView*> ListView::activeCells() const {
    std::vector<ListCellView*> out = active_;
    std::sort(out.begin(), out.end(),
              [](ListCellView* a, ListCellView* b) { return a->dataIndex_ < b->dataIndex_; });
    return out;
}

// With refill every cell is recycled and fetched again, so its contents are renewed; without it,
// cells still in the window keep their contents and are only placed again.
void ListView::layoutCells(bool refill) {
    RectTransform& contentRect = RectTransform::of(content());
    contentRect.setAnchoredPosition(vertical_ ? Vec2{0, scroll_} : Vec2{-scroll_, 0});
    float view = viewportLength();
    // The mean share of a cell, gaps included, sets the overscan. For offsets 8 and 116 with last
    // length 50 it is 166 / 2 = 83, so a viewport of 100 at scroll 74 covers -9 to 257.
    float average = sizes_.empty() ? 0 : (offsets_.back() + sizes_.back()) / float(sizes_.size());
    float lo = scroll_ - average * kOverscanCells, hi = scroll_ + view + average * kOverscanCells;
    auto visible = [&](int i) {
        float a = offsets_[std::size_t(i)], b = a + sizes_[std::size_t(i)];
        return b >= lo && a <= hi;
    };
    // Cells that left the window (or all of them, for a refill) go back to the pool.
    for (ListCellView* cell : std::vector<ListCellView*>(active_)) {
        int i = cell->dataIndex_;
        // The loop runs over a copy of active_, because cells are erased from the original here.
        if (refill || i < 0 || i >= int(sizes_.size()) || !visible(i)) {
            std::erase(active_, cell);
            recycle(*cell);
        }
    }
    if (!source_)
        return;
    // The first visible index by binary search, then walk until past the window.
    int first = int(std::upper_bound(offsets_.begin(), offsets_.end(), lo) - offsets_.begin()) - 1;
    // The search gives the last cell starting at or before lo, or -1 when lo lies before the first
    // cell, which becomes 0.
    first = std::max(0, first);
    for (int i = first; i < int(sizes_.size()) && offsets_[std::size_t(i)] <= hi; ++i) {
        // The first candidate can end before lo when lo falls in the gap after it.
        if (!visible(i))
            continue;
        ListCellView* cell = nullptr;
        for (ListCellView* c : active_)
            if (c->dataIndex_ == i)
                cell = c;
        bool fresh = !cell;
        if (fresh) {
            // This is the number of cells active at the moment of fetching, not a place on screen,
            // and it stays with the cell until it is fetched again.
            int cellIndex = int(active_.size());
            cell = &source_->GetCellView(*this, i, cellIndex);
            cell->dataIndex_ = i;
            cell->cellIndex_ = cellIndex;
            cell->list_ = this;
            if (cell->object().parent() != &content())
                cell->object().setParent(&content(), false);
            active_.push_back(cell);
        }
        RectTransform& rt = RectTransform::of(cell->object());
        float size = sizes_[std::size_t(i)], at = offsets_[std::size_t(i)];
        // The anchors stretch the cell across the list, so the negative value is an inset: padding
        // 8 in a content 300 wide leaves 284.
        Vec2 want = vertical_ ? Vec2{-2 * padding_, size} : Vec2{size, -2 * padding_};
        // Compared before the new size is set below, as afterwards no difference would be left to
        // see.
        bool resized =
            std::fabs(rt.sizeDelta().x - want.x) > 0.01f || std::fabs(rt.sizeDelta().y - want.y) > 0.01f;
        if (vertical_) {
            rt.setAnchors({0, 1}, {1, 1});
            rt.setPivot({0.5f, 1});
            rt.setSizeDelta(want);
            rt.setAnchoredPosition({0, -at});
        } else {
            rt.setAnchors({0, 0}, {0, 1});
            rt.setPivot({0, 0.5f});
            rt.setSizeDelta(want);
            rt.setAnchoredPosition({at, 0});
        }
        // A fresh cell has just been filled by the source; only a kept cell whose size changed
        // needs telling.
        if (!fresh && resized)
            cell->refreshCellView();
    }
}

bool ListView::isExpanded(int dataIndex) const {
    auto it = expanded_.find(dataIndex);
    return it != expanded_.end() && it->second;
}

void ListView::setExpanded(int dataIndex, bool expanded) {
    if (!source_ || dataIndex < 0 || dataIndex >= int(sizes_.size()) || isExpanded(dataIndex) == expanded)
        return;
    expanded_[dataIndex] = expanded;
    if (expandDuration_ <= 0) {
        sizes_[std::size_t(dataIndex)] = expanded ? source_->GetExpandedCellViewSize(*this, dataIndex)
                                                  : source_->GetCellViewSize(*this, dataIndex);
        rebuildOffsets();
        scroll_ = std::clamp(scroll_, 0.0f, scrollSize());
        layoutCells(false);
        return;
    }
    // Starting from the current length lets an expansion reversed halfway shrink from where it is,
    // without a jump.
    expandFrom_[dataIndex] = sizes_[std::size_t(dataIndex)];
    expandTime_[dataIndex] = 0;
}

void ListView::update() {
    float dt = engine().time().unscaledDeltaTime;
    bool moved = false;
    for (auto it = expandTime_.begin(); it != expandTime_.end();) {
        int i = it->first;
        it->second += dt;
        float t = std::min(1.0f, it->second / expandDuration_);
        // source_ is not null here: setExpanded needs a source to add an entry, and changing the
        // source clears them all through reloadData.
        float target =
            isExpanded(i) ? source_->GetExpandedCellViewSize(*this, i) : source_->GetCellViewSize(*this, i);
        // Growing from 50 to 150 over 0.2 seconds, t is 0.5 after 0.1 seconds, which the quadratic
        // ease-out turns into 0.75 and a length of 125.
        if (i < int(sizes_.size()))
            sizes_[std::size_t(i)] = lerp(expandFrom_[i], target, ease(Ease::OutQuad, t));
        moved = true;
        if (t >= 1) {
            expandFrom_.erase(i);
            it = expandTime_.erase(it);
        } else {
            ++it;
        }
    }
    if (moved)
        rebuildOffsets();
    if (!dragging_ && std::fabs(velocity_) > 1) {
        scroll_ = std::clamp(scroll_ + velocity_ * dt, 0.0f, scrollSize());
        // Raising to the power of dt makes the slowdown independent of frame rate: 1000 units per
        // second fall to 135 after one second in any number of frames.
        velocity_ *= std::pow(kDeceleration, dt);
        if (scroll_ <= 0 || scroll_ >= scrollSize())
            velocity_ = 0;
        moved = true;
    }
    if (moved)
        layoutCells(false);
}

void ListView::onPointerDown(const PointerEvent&) {
    velocity_ = 0;
}

void ListView::onPointerDrag(const PointerEvent& e) {
    // Drags can arrive here or through beginDrag and drag; dragging_ is shared, so the start is
    // done once.
    if (!dragging_)
        beginDrag(e);
    drag(e);
}

void ListView::onPointerUp(const PointerEvent& e) {
    if (dragging_)
        endDrag(e);
}

void ListView::onScroll(const PointerEvent&, Vec2 wheel) {
    velocity_ = 0;
    // One notch of positive wheel.y moves a vertical list 60 back towards its start.
    setScrollPosition(scroll_ - (vertical_ ? wheel.y : -wheel.x) * kWheelStep);
}

void ListView::beginDrag(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0;
}

void ListView::drag(const PointerEvent& e) {
    // Screen pixels to the list's own units (the canvas may be scaled).
    Affine2 m = RectTransform::of(object()).localToScreen();
    float scale = vertical_ ? m.scaleY() : m.scaleX();
    // At a scale of 2, a pointer move of 20 pixels scrolls 10 units. The lower bound avoids
    // dividing by zero.
    float d = (vertical_ ? e.delta.y : -e.delta.x) / std::max(1e-4f, scale);
    float dt = std::max(1e-3f, engine().time().unscaledDeltaTime);
    // Each move is averaged with the speed so far, which evens out jitter: from rest, two moves at
    // 500 give 250, then 375.
    velocity_ = lerp(velocity_, d / dt, 0.5f);
    float before = scroll_;
    setScrollPosition(scroll_ + d);
    // Pulling against either end builds up no speed to coast with.
    if (scroll_ == before)
        velocity_ = 0;
}

// velocity_ is left as it is, and update coasts on it from the next frame.
void ListView::endDrag(const PointerEvent&) {
    dragging_ = false;
}

} // namespace zb
