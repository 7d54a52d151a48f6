/*
 * Tracks redraw needs by giving each change a fresh number from one counter shared by all
 * renderers.
 */
#include "platform/render/renderer.h"

#include <atomic>

namespace zb {
namespace {

// Stamps are unique across renderers, so a renderer replaced by another never looks unchanged.
std::atomic<std::uint64_t> gStamp{1};

// Relaxed order is enough: the stamp need only be unique and publishes no other data.
std::uint64_t nextStamp() {
    return gStamp.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

// This is the number the next change will take, so it exceeds those already handed out.
std::uint64_t Renderer::latestStamp() {
    return gStamp.load(std::memory_order_relaxed);
}

// A copy takes its own stamp instead of sharing the source's.
Renderer::Renderer(const Renderer& other)
    : Component(other), sortingLayer_(other.sortingLayer_), sortingOrder_(other.sortingOrder_),
      space_(other.space_), changeStamp_(nextStamp()) {}

void Renderer::setSortingLayer(int layer) {
    if (layer != sortingLayer_) {
        sortingLayer_ = layer;
        markChanged();
    }
}

void Renderer::setSortingOrder(int order) {
    if (order != sortingOrder_) {
        sortingOrder_ = order;
        markChanged();
    }
}

// Stamps even when the space stays the same, unlike the sorting setters.
void Renderer::setSpace(RenderSpace s) {
    space_ = s;
    markChanged();
}

void Renderer::markChanged() {
    changeStamp_ = nextStamp();
}

} // namespace zb
