#pragma once
// One cue list (the Own, Standard or Dragon sub-tab): builds its cues once from the catalogue and the
// owned-cue list, and serves them to its list view as recycled CueCellView cells.
#include "economy/cue_data.h"
#include "platform/ui/list_view.h"

#include <string>
#include <vector>

class CueCellControls : public zb::Component, public zb::ListViewDataSource {
public:
    std::string standard_cuesFilePath = "Cues/Standard/";
    std::string dragon_cuesFilePath = "Cues/Dragon/";
    std::string filename = "cue";
    float cellSize = 150;
    std::int32_t DragonLimit = 26;   // dragon cues 21 .. DragonLimit - 1
    std::int32_t StandardLimit = 10; // standard cues 1 .. StandardLimit - 1
    std::vector<CueData> _data;      // empty until built

    // Scene references.
    zb::ListView* listView = nullptr;
    zb::Object* cellTemplate = nullptr;

    void Setstandard_Cues_Values();
    void Setdragon_Cues_Values();
    void SetOWN_Cues_Values();

    // The lists as built from the catalogue, without pictures (what the cells show is these plus the
    // picture). `ownedCues` is the owned-cue list ('1';'7').
    static std::vector<CueData> standardCues(std::int32_t standardLimit, const std::string& ownedCues);
    static std::vector<CueData> dragonCues(std::int32_t dragonLimit, const std::string& ownedCues);
    static std::vector<CueData> ownedCuesList(std::int32_t standardLimit, std::int32_t dragonLimit,
                                              const std::string& ownedCues);

    int GetNumberOfCells(zb::ListView& list) override;
    float GetCellViewSize(zb::ListView& list, int dataIndex) override;
    zb::ListCellView& GetCellView(zb::ListView& list, int dataIndex, int cellIndex) override;

    void onCloned(const zb::CloneMap& map) override;

private:
    void show(std::vector<CueData> cues);
    void loadPictures();
};
