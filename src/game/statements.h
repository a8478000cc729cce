#pragma once

// The fixed number of every game statement that can raise an error; an error stop reports it
// after "pgm-ctr:".

namespace game {

enum Statement : int {
    // Start-up
    StartLoadFactor = 110,  // loadFactor = recordKg / 1000

    // Title screen
    TitleScreenMode = 200,
    TitleClear,
    TitleHeadingLocate,
    TitleUnderlineLocate,
    TitleInstructionsLocate,
    TitleInstructionsUnderlineLocate,
    TitlePushLocate,
    TitleRiseLocate,
    TitleWeightLocate,
    TitleQuitLocate,

    // Play screen
    PlayClear = 300,
    PlayHeadY,
    PlayWeightLocate,
    PlayNameLocate,
    PlayHintLocate,
    PlayRecordLocate,
    PlayHolderLocate,
    PlayLiftDeadline,
    PlayNameEntryLocate,
    PlayNameEntry,
    PlayNameClear,
    PlayLoadFactorUp,
    PlayWeightUp,
    PlayLoadFactorDown,
    PlayWeightDown,
    PlayLowerBound,
    PlayUpperBound,

    // Lift attempt
    AttemptTickDeadline = 400,
    AttemptTickPhase,
    AttemptPacedTest,
    AttemptTooSlowTest,
    AttemptTickWaitTest,
    AttemptTurnJ,
    AttemptRiseJ,
    AttemptTurnK,
    AttemptRiseK,
    AttemptSink,
    AttemptLiftDeadlineTest,
    AttemptFatigueLate,
    AttemptFatigue,
    AttemptHeadY,
    AttemptHeadTopTest,
    AttemptSuccessTest,
    AttemptFailureTest,
    ResultSucceededTest,
    ResultSucceededLocate,
    ResultFailedTest,
    ResultFailedLocate,
    ResultRecordTest,
    ResultRecordLocate,
    TooSlowScreenMode,

    // The figure: each operation's base number plus the number of the shape it draws (1-14)
    DrawRestingFigure = 500,
    EraseRestingFigure = 520,
    EraseLiftingFigure = 540,
    DrawLiftingFigure = 560,

    // Record file
    RecordOpenForInput = 600,
    RecordRead,
    RecordCloseAfterLoad,
    RecordVerify,
    TamperScreenMode,
    RecordCheckStore,
    RecordOpenForOutput,
    RecordWrite,
    RecordCloseAfterSave,
};

}  // namespace game
