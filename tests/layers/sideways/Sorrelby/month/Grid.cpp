// One feature's folder including another's: the layer check refuses it.
#include "Sorrelby/agenda/WeekGrid.h"
