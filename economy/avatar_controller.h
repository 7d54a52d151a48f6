#pragma once
// The avatar grid's list controller: the twenty avatars in rows of five, exactly one highlighted.
#include "economy/avatar_data.h"
#include "platform/ui/list_view.h"

#include <memory>
#include <string>
#include <vector>

class RowCellView;

class AvatarController : public zb::Component, public zb::ListViewDataSource {
public:
    static constexpr int kAvatarCount = 20;

    std::vector<std::shared_ptr<AvatarData>> _data;
    std::string avatarFilePath = "Avatars/";
    std::string filename = "avatar";
    int numberOfCellsPerRow = 5;
    zb::ListView* listView = nullptr;  // scene
    zb::Object* rowTemplate = nullptr; // scene: a row with an AvatarCellView

    void SetValues();
    void LoadData();
    void CellViewSelected(RowCellView& cell);

    // "Cell 0 to 4", "Cell 15 to 19".
    static std::string rowName(int row, int perRow = 5);

    int GetNumberOfCells(zb::ListView& list) override;
    float GetCellViewSize(zb::ListView& list, int dataIndex) override;
    zb::ListCellView& GetCellView(zb::ListView& list, int dataIndex, int cellIndex) override;
    void onCloned(const zb::CloneMap& map) override;
};
