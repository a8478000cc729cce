#include "game/record_file.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr int kRecordFile = 1;

// The record line has no escape for a double quote inside the name: the name would end there
// when it is read back. An apostrophe stands in for it, keeping the length the check counts.
console::Text storableName(console::Text name) {
    std::replace(name.begin(), name.end(), '"', '\'');
    return name;
}

}  // namespace

void loadRecord(Game& game) {
    GameVariables& v = game.variables;
    console::Files& files = game.files;
    game.at(RecordOpenForInput);
    files.openFile(kRecordFile, kRecordFileName, console::FileMode::Input);
    // One read statement of three items; a fault held by the first shows after the third.
    game.at(RecordRead);
    v.recordKg = game.program.toNumber(files.readNumberItem(kRecordFile));
    v.recordHolder = files.readTextItem(kRecordFile);
    v.recordCheck = game.store(RecordRead, files.readNumberItem(kRecordFile));
    game.at(RecordCloseAfterLoad);
    files.closeAllFiles();
}

double recordCheckValue(float weight, const console::Text& name) {
    const auto length = static_cast<double>(name.size());
    double q = static_cast<double>(weight) * length;
    q *= kCheckMultiplier;
    q /= static_cast<double>(kCheckDivisor);
    return std::floor(q);
}

bool verifyRecord(Game& game) {
    const double check = recordCheckValue(game.variables.recordKg, game.variables.recordHolder);
    return game.decide(RecordVerify, check == static_cast<double>(game.variables.recordCheck));
}

void saveRecord(Game& game) {
    GameVariables& v = game.variables;
    console::Files& files = game.files;
    v.recordKg = v.weightKg;
    v.recordHolder = storableName(v.playerName);
    v.recordCheck =
        game.store(RecordCheckStore, Wide{recordCheckValue(v.recordKg, v.recordHolder)});
    game.at(RecordOpenForOutput);
    files.openFile(kRecordFile, kRecordFileName, console::FileMode::Output);
    game.at(RecordWrite);
    files.writeNumberItem(kRecordFile, v.recordKg);
    files.writeItemSeparator(kRecordFile);
    files.writeTextItem(kRecordFile, v.recordHolder);
    files.writeItemSeparator(kRecordFile);
    files.writeNumberItem(kRecordFile, v.recordCheck);
    files.endFileLine(kRecordFile);
    game.program.checkNumericFault();
    game.at(RecordCloseAfterSave);
    files.closeAllFiles();
}

}  // namespace game
