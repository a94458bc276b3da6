// The arrest ARRESTO: the harbour with its patrol on the far bank, arresting intruders.
#pragma once

#include <string>

// The harbour with PAT1 on the far bank's west end, its round keeping it there, told to arrest and to
// take its captives to the prison CALABOZO beside it; the quay's soldier left out, and ESPIA on the
// bank before it, able to be held.
std::string TextoMisionArrestoDemo();
