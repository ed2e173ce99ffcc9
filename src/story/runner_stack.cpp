// runner_stack.cpp: the stack of running events.
#include "platform/big5.h"
#include "platform/message_box.h"
#include "story/event_runner.h"
#include "story/event_store.h"
#include "story/story_screen.h"

// Keeps the running events as a stack whose front is the current one. StartEvent pushes a frame
// with its cursor on the first command, and the clearing functions empty the stack together with
// the stores. Being a list, it keeps a returned frame's address valid while further events are
// pushed.
std::list<RunnerFrame> RunnerStack;
int MenuButtonAllowed;

RunnerFrame* StartEvent(const StoryEvent* event, const char* fallbackName, ScreenProc returnProc,
                        int menuButton) {
    // The name is looked up only when no event is given.
    if (!event) event = FindResidentEvent(fallbackName);
    if (!event) {
        PlatformMessageBox(MessageText("沒有這個事件"), GameCaption, MB_OK);
        return nullptr;
    }
    RunnerFrame frame;
    frame.Event = event;
    frame.Cursor = FirstCommand(event);
    frame.Name = event->Name.c_str();
    frame.Return = returnProc;
    RunnerStack.push_front(frame);
    MenuButtonAllowed = menuButton;
    return &RunnerStack.front();
}

RunnerFrame* RunningEvent() {
    return RunnerStack.empty() ? nullptr : &RunnerStack.front();
}

void PopAllRunnerFrames() {
    RunnerStack.clear();
}

void ResetRunningStory() {
    // Frames point into their events, so they go before the events are freed.
    PopAllRunnerFrames();
    FreeLoadedEvents();
    MenuButtonAllowed = 0;
    StoryStepProc = EventRunner;
    StoryDrawProc = nullptr;
    DialogueBuffer[0] = 0;
    DialoguePage = DialogueRest = nullptr;
    LargePicture = LargePictureState{};
}

void ClearStoryStore() {
    RunnerStack.clear();
    ResidentEvents.clear();
    LoadedEvents.clear();
    MenuButtonAllowed = 0;
}
