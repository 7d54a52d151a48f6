#pragma once
// A scrolling list that makes only the cells it shows and reuses them as the list scrolls. A data
// source says how many cells there are, how long each is, and fills a cell for a data index, taking it
// from the list's recycled cells (getCellView). Cells can be expanded to a second size and back.
#include "platform/core/component.h"
#include "platform/input/pointer.h"
#include "platform/ui/selectable.h"

#include <map>
#include <string>
#include <vector>

namespace zb {

class ListView;
class Object;
class RectTransform;

// One cell's component; the data source's cell templates carry one (or a subclass).
class ListCellView : public Component {
public:
    int dataIndex() const { return dataIndex_; }
    int cellIndex() const { return cellIndex_; }
    ListView* listView() const { return list_; }
    // Called when the cell is shown again without being refilled (an expansion changed its size).
    virtual void refreshCellView() {}

private:
    friend class ListView;
    int dataIndex_ = -1;
    int cellIndex_ = -1;
    ListView* list_ = nullptr;
    const Object* template_ = nullptr;
};

class ListViewDataSource {
public:
    virtual ~ListViewDataSource() = default;
    virtual int GetNumberOfCells(ListView& list) = 0;
    // The cell's length along the scroll direction.
    virtual float GetCellViewSize(ListView& list, int dataIndex) = 0;
    // A filled cell for the data index: take it with list.getCellView(template) and set its content.
    virtual ListCellView& GetCellView(ListView& list, int dataIndex, int cellIndex) = 0;
    // The cell's length while expanded; by default cells do not expand.
    virtual float GetExpandedCellViewSize(ListView& list, int dataIndex) {
        return GetCellViewSize(list, dataIndex);
    }
};

class ListView : public Component, public PointerHandler, public ScrollHandler, public DragReceiver {
public:
    ListView() = default;
    ListView(const ListView& other);

    ListViewDataSource* dataSource() const { return source_; }
    void setDataSource(ListViewDataSource* source);
    // Rebuilds the layout from the data source and refills the visible cells; the scroll position is kept
    // (within the new length).
    void reloadData();

    bool vertical() const { return vertical_; }
    void setVertical(bool on);
    float spacing() const { return spacing_; }
    void setSpacing(float s);
    float padding() const { return padding_; }
    void setPadding(float p);

    // Scroll position in pixels from the start (top for vertical lists).
    float scrollPosition() const { return scroll_; }
    void setScrollPosition(float position);
    float scrollSize() const; // the farthest the list can scroll
    void jumpToDataIndex(int dataIndex);

    // A recycled cell made from `cellTemplate` (or a new copy of it), active and parented to the content.
    ListCellView& getCellView(const Object& cellTemplate);

    bool isExpanded(int dataIndex) const;
    void setExpanded(int dataIndex, bool expanded);
    void toggleExpanded(int dataIndex) { setExpanded(dataIndex, !isExpanded(dataIndex)); }
    // How long an expansion takes to grow or shrink (0: at once).
    void setExpandDuration(float seconds) { expandDuration_ = seconds; }

    // The cells on screen, in data order; and how many cell objects were ever made (tests).
    std::vector<ListCellView*> activeCells() const;
    int createdCellCount() const { return created_; }
    int numberOfCells() const { return int(sizes_.size()); }
    float cellSize(int dataIndex) const;
    Object& content();

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    void onScroll(const PointerEvent& e, Vec2 wheel) override;
    void beginDrag(const PointerEvent& e) override;
    void drag(const PointerEvent& e) override;
    void endDrag(const PointerEvent& e) override;
    void onCloned(const CloneMap& map) override;

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void rebuildOffsets();
    void layoutCells(bool refill);
    float viewportLength() const;
    void recycle(ListCellView& cell);

    ListViewDataSource* source_ = nullptr;
    Object* content_ = nullptr;
    bool vertical_ = true;
    float spacing_ = 8;
    float padding_ = 8;
    float scroll_ = 0;
    float velocity_ = 0;
    bool dragging_ = false;
    float lastDragMove_ = 0;
    std::vector<float> sizes_;   // current lengths (expansions in progress included)
    std::vector<float> offsets_; // start of each cell from the top of the content
    std::map<int, bool> expanded_;
    std::map<int, float> expandFrom_; // data index -> size at the start of its animation
    std::map<int, float> expandTime_;
    float expandDuration_ = 0.2f;
    std::vector<ListCellView*> active_;
    std::vector<ListCellView*> pool_;
    int created_ = 0;
};

} // namespace zb
