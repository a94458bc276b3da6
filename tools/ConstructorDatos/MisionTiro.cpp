// The firing range TIRO: the training ground's squad with its firearms in the backpacks of the
// members whose speciality they are, a first-aid kit with ESPIA, and soldiers at the quay's north end
// to fire at.
#include "ConstructorDatos/MisionTiro.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>
#include <vector>

namespace {

// Builds the firing range's mission file by editing the training ground's text. The table pairs
// each load with its owner, Llevada turns a load into an entity description, and
// TextoMisionTiroDemo puts each owner's loads in his backpack and then inserts the targets. A step
// that finds no place for its text makes the whole result empty.
const std::vector<CargaEscuadra>& CargasTiro() {
    static const std::vector<CargaEscuadra> v = {
        {"CONDUCTOR", "METRALLETA1", "ComporMetralleta [ .ALEMANA 1 .NUMBALAS 32 .NUMUNIDADES 1 ]", 4000},
        {"CONDUCTOR", "BAZOOKA1", "ComporBazooka [ .NUMBALAS 2 .NUMUNIDADES 1 ]", 7000},
        {"ARTIFICIERO", "RIFLE1", "ComporRifle [ .ALEMANA 1 .NUMBALAS 5 .NUMUNIDADES 1 .ARMAJAPO 0 ]", 4000},
        {"FRANCOTIRADOR", "RIFLEFRANCO1", "ComporRifleFranco [ .NUMBALAS 5 .NUMUNIDADES 1 .ARMAJAPO 0 ]", 5000},
        {"ESPIA", "BOTIQUIN_TIRO", "ComporBotiquin [ .CANT_DE_DOSIS 2 ]", 500},
    };
    return v;
}

std::string Llevada(const CargaEscuadra& a) {
    // The position is a fixed 0 0 0, since the piece is carried; only token, weight and behaviour
    // vary, so BOTIQUIN_TIRO is written with .PESOENGRAMOS 500.
    return std::string("  [ .TOKEN ") + a.token +
           " .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS " + std::to_string(a.peso) +
           "\n    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
           "    .COLORPUNTOLIBRETA OBJETO .COMPORTAMIENTO ( " +
           a.compor + " ) ]\n";
}

} // namespace

std::string TextoMisionTiroDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // An owner in the table but not in this list would have his loads silently left out.
    for (const char* dueno : {"CONDUCTOR", "ARTIFICIERO", "FRANCOTIRADOR", "ESPIA"}) {
        std::string items;
        // Loads keep the table's order: CONDUCTOR gets METRALLETA1 and then BAZOOKA1 in one
        // string.
        for (const CargaEscuadra& a : CargasTiro())
            if (std::string(a.dueno) == dueno) items += Llevada(a);
        if (!MeteEnMochila(t, dueno, items)) return {};
    }
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    // Searched only after the backpacks are filled, because those insertions can shift the offset.
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    t.insert(p, "  # The range's targets at the quay's north end, their backs to the squad.\n" +
                    SoldadoEntreno("SOLDADO_Z", 590, 60, 270) + SoldadoEntreno("SOLDADO_RIFLE", 720, 60, 270) +
                    SoldadoEntreno("SOLDADO_FRANCO", 760, 60, 270));
    return t;
}
