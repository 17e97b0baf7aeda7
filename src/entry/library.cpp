#include "korva/entry.h"
