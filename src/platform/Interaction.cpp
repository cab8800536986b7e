#include "platform/Interaction.h"
