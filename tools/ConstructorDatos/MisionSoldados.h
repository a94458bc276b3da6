// More soldiers of the training ground, each in a mission of his own: a soldier with a post node,
// a torturer, two soldiers seated on a bench.
#pragma once

#include <string>

// A soldier of the barracks' kind at his post (PUERTO1, x y, facing angulo), with his role key
// ("SOY_VIGIA" and so on, or empty).
std::string TextoSoldadoCuartelDemo(const std::string& token, int x, int y, int angulo, const std::string& rol);

// The training ground with a soldier whose post is a node of the position bank, kneeling on the
// quay's southern strip, who goes back to it when called away (PUESTO).
std::string TextoMisionPuestoDemo();

// The training ground with RAVEVUR held for torture on the quay's southern strip and her torturer,
// set to his work by his group's script (TORTURA).
std::string TextoMisionTorturaDemo();

// The training ground with a soldier of the invader's perception on the deep floor of the warehouse's
// office and a grenadier on the quay beside the warehouse window, which has a floor on that side
// (VENTANAL).
std::string TextoMisionVentanaDemo();

// The training ground with two soldiers on the quay's bench, one seated by his script for a while
// (PONTE_EN_HABITACULO) and one who only gets onto it (ENTRA_EN_HABITACULO) (BANCO).
std::string TextoMisionBancoDemo();
