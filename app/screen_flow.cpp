#include "app/screen_flow.h"
