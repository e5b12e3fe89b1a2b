#pragma once

#include "platform/clock.h"
#include "platform/host_name.h"
#include "platform/random_source.h"
#include "platform/text_append.h"

// The system as the engine sees it: one object, so tests can put fakes in its place.
struct TPlatform {
    RandomSource& random;
    Clock& clock;
    HostInfo& host;
    TextAppender& files;
};
