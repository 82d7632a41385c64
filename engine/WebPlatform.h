#pragma once
// What differs when the game runs in a web page (built with Emscripten); on the desktop
// none of this is called. The page (web/shell) does the browser's side: it mounts the
// browser's persistent storage where SDL keeps the save, asks whether another tab holds
// the save, and reads the live scene through the functions exported here.
//
//   webRunLoop    the browser's animation frame drives App's turns (the physics step is the
//                 game's own, so a seeded script plays as on the desktop)
//   webSaved      after every save made durable: the save files go to persistent storage
//   webSaveTaken  another tab holds the save: this one keeps its progress in memory

namespace engine {

class App;

// Runs the app's turns from the browser's animation frame, and does not return; a run with
// a frame count ends on its last turn (App::finishRun), and the page is told its exit code.
void webRunLoop(App& app);
// Copies the save folder to the browser's persistent storage (at once; queued behind a copy
// already under way).
void webSaved();
// Whether another tab of this page holds the save (asked of the browser before start).
bool webSaveTaken();

}  // namespace engine
