#include "world/PreLoading.h"

void PreLoading::onCreate() {}
void PreLoading::onStart() {}
engine::Sequence PreLoading::loading() { co_return; }
