// Writes a new stage-loader config asset with its default file name and default values:
//   new-asset "Pallix/PXGameplay/SceneHandler/Simple" assets/Stages
#include <exception>
#include <iostream>

#include "framework/gameplay/stages/StageAssetMenu.h"

namespace {

int Usage() {
    std::cerr << "usage: new-asset <menu path> <output folder>\nmenu paths:\n";
    for (const auto& entry : PXGameplay::StageAssetMenu()) {
        std::cerr << "  " << entry.menuPath << "  (" << entry.typeName << ")\n";
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return Usage();
    if (!PXGameplay::FindStageAssetMenuEntry(argv[1])) {
        std::cerr << "new-asset: unknown menu path \"" << argv[1] << "\"\n";
        return Usage();
    }
    try {
        std::cout << PXGameplay::CreateStageAsset(argv[1], argv[2]).string() << '\n';
    } catch (const std::exception& e) {
        std::cerr << "new-asset: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
