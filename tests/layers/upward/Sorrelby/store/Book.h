#pragma once
// The store reaching up into the model: the layer check refuses it.
#include "Sorrelby/model/AppModel.h"
