// The dip CHAPUZON: the harbour with a soldier on the far bank whose round takes him into the water.
#pragma once

#include <string>

// The harbour's mission file with the soldier BANISTA1 on the far bank west of the bridge, whose
// round ZAMBULLIDA_BANCO goes from the bank into the deep water south of it.
std::string TextoMisionChapuzonDemo();
