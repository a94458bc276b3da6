// The round RONDA: the training ground with a patrol walking past the crate at the quay's north end.
#pragma once

#include <string>

// The training ground's mission file with a soldier on a round north of the warehouse's strip: he
// waits at its east end, walks west to look down on the crate, waits there and walks back.
std::string TextoMisionRondaDemo();
