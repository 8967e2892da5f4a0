/*
 * Carries out the frame that every shell runs: initShowFrames builds the scene's meshes and sets
 * up the path, warmUpShowFrames draws one list described without the show, and runShowFrame steps,
 * plays the cue, describes and executes a frame, timing its parts when a clock is set. endsShow
 * holds the one rule for which events end the show.
 */
#include "app/show_frames.h"

#include "render/frame_size.h"
#include "scene/scene.h"
#include "show/describe_frame.h"

bool initShowFrames(ShowFrames& frames, GlProcLoader loader, const ShaderReport& report, std::string& error)
{
    SceneState meshes;
    buildScene(meshes);
    return frames.path->init(*frames.drawing, meshes, loader, report, error);
}

void warmUpShowFrames(ShowFrames& frames)
{
    describeWarmUpFrame(kFrameAspect, frames.list);
    frames.path->warmUp(*frames.drawing, frames.list);
}

bool runShowFrame(ShowFrames& frames, int32_t elapsedMs, float aspect)
{
    const double started = frames.clock != nullptr ? frames.clock() : 0.0;
    ShowRun& run = *frames.run;
    const FrameResult frame = frames.step(run.show, run.scratch, elapsedMs);
    // The cue is played even in the frame that ends the show, before the end is checked.
    if (frame.cue != SoundCue::none && frames.play != nullptr)
        frames.play(frame.cue, frames.playUser);
    // The scroll text's end code: no further frame.
    if (frame.ended)
        return false;
    // Stepping time runs from the start to here and drawing time from here to after execute; both
    // are added up only when a clock is set.
    const double stepped = frames.clock != nullptr ? frames.clock() : 0.0;
    describeFrame(frame.view, aspect, frames.list);
    frames.path->execute(*frames.drawing, frames.list);
    if (frames.clock != nullptr) {
        frames.steppingMs += stepped - started;
        frames.drawingMs += frames.clock() - stepped;
    }
    return true;
}

bool endsShow(const PlatformEvent& event)
{
    switch (event.kind) {
    case EventKind::windowClosed:
        return true;
    case EventKind::keyDown:
        return event.key == InputKey::escape || event.key == InputKey::f2;
    case EventKind::buttonDown:
        return event.button == MouseButton::left;
    case EventKind::windowResized:
        return false;
    }
    // Reached only for an event kind the switch does not list.
    return false;
}
