#include "Sorrelby/services/Relauncher.h"
