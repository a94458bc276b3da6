// The powder store POLVORIN: the training ground's squad with lures, explosives and thrown things
// in their backpacks, and soldiers in the yard and at the quay's north end to try them on.
#include "ConstructorDatos/MisionPolvorin.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>
#include <vector>

namespace {

const std::vector<CargaEscuadra>& CargasPolvorin() {
    static const std::vector<CargaEscuadra> v = {
        {"COMANDO", "SENUELO2", "ComporSenuelo [ ]", 800},
        {"COMANDO", "ACTIVADOR1", "ComporActivador [ .TOKEN_SENUELO SENUELO1 ]", 200},
        {"COMANDO", "BOTES_HUMO1", "ComporBombaHumo [ .NUMUNIDADES 2 ]", 600},
        {"ARTIFICIERO", "BOMBA1",
         "ComporBomba [ .RADIOINI 10.0 .RADIOFIN 80.0 .ALTURA 60.0 .VELEXPANSION 8.0 .DURACION 20 .NUM_BRAZOS 5"
         " .NUM_TROZOS 3 .RETARDO 120 .TIPO_EFECTO NORMAL .TROZOS CscTierra ]",
         2000},
        {"ARTIFICIERO", "TRAMPA_CABLE1", "ComporTrampaCable [ ]", 500},
        {"ARTIFICIERO", "MOLOTOV1", "ComporMolotov [ .NUMUNIDADES 2 ]", 700},
        {"CONDUCTOR", "BOMBAGAS1", "ComporBombaGas [ .NUMUNIDADES 2 ]", 600},
    };
    return v;
}

// An item on the quay; one that is put down again has a small volume for the free place it takes.
std::string Objeto(const std::string& token, const std::string& compor, int peso, int x, int y, bool volumen = false) {
    return "  [ .TOKEN " + token + " .LISTAS ( SELE VISI ) .POS [ .ESC PUERTO1 .XYZ ( " + std::to_string(x) + " " +
           std::to_string(y) + " 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS " + std::to_string(peso) + "\n   " +
           (volumen ? " .VOLCOLISION ( Cilindro [ .RADIO 6 .ALTURA 10 ] )" : "") +
           " .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )"
           " .COLORPUNTOLIBRETA OBJETO\n    .COMPORTAMIENTO ( " +
           compor + " ) ]\n";
}

// The carried item: in the holder's backpack, on no world list of its own; a thrown one is on the
// per-tick list, which it keeps when its last unit leaves the hand, so that it flies and lands. The
// wire trap takes no place on the ground, as the one who lays it walks back from where it lies, and
// is on the per-tick list, which takes a tripped wire down.
std::string Llevado(const CargaEscuadra& c) {
    const std::string compor = c.compor;
    const bool cable = compor.rfind("ComporTrampaCable", 0) == 0;
    std::string o = Objeto(c.token, c.compor, c.peso, 0, 0, !cable);
    const bool lanzado = compor.rfind("ComporMolotov", 0) == 0 || compor.rfind("ComporBombaGas", 0) == 0;
    o.replace(o.find(".LISTAS ( SELE VISI ) "), 22, lanzado || cable ? ".LISTAS ( EJEC ) " : "");
    return o;
}

} // namespace

std::string TextoMisionPolvorinDemo() {
    std::string t = TextoMisionEntrenoDemo();
    // Each holder's items, after its container word (COMANDO's uniforms stay first).
    for (const char* dueno : {"COMANDO", "ARTIFICIERO", "CONDUCTOR"}) {
        std::string items;
        for (const CargaEscuadra& k : CargasPolvorin())
            if (std::string(k.dueno) == dueno) items += Llevado(k);
        if (!MeteEnMochila(t, dueno, items)) return {};
    }
    // No guard at the quay's south end: the store's soldiers stand there.
    const size_t g = t.find("  # A calm soldier at his post at the south end");
    const size_t fg = g == std::string::npos ? g : t.find("  # ", g + 4);
    if (fg == std::string::npos) return {};
    t.erase(g, fg - g);
    // The warehouse window takes no room on the quay, so one can walk up to it.
    const size_t v = t.find("[ .TOKEN VE_PUERTO_01 ");
    const std::string volumen = ".VOLCOLISION ( Cilindro [ .RADIO 10 .ALTURA 40 ] ) ";
    const size_t vv = v == std::string::npos ? v : t.find(volumen, v);
    if (vv == std::string::npos || vv > t.find(".COMPORTAMIENTO", v)) return {};
    t.erase(vv, volumen.size());
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    t.insert(p, "  # The powder store's soldiers: in the yard one free to leave his place and one looking up the\n"
                "  # strip, at the quay's north end one beside the soldier there, his back to the squad.\n" +
                    SoldadoEntreno("SOLDADO_SENUELO", 600, 660, 90, false) +
                    SoldadoEntreno("SOLDADO_BOMBA", 700, 40, 270) + SoldadoEntreno("SOLDADO_HUMO", 690, 560, 270) +
                    "  # A time bomb set off by the mission event BOOM, and a detonator the cutters disarm.\n" +
                    Objeto("BOMBA_RETARDO1",
                           "ComporBombaRetardo [ .NUM_BRAZOS 5 .NUM_TROZOS 3 .TROZOS CscTierra .EVENTO_QUE_LANZA \"\""
                           " .EVENTO_QUE_ME_HACE_EXPLOTAR BOOM ]",
                           3000, 620, 640) +
                    "  # The decoy in the yard south of the quay, its remote in COMANDO's backpack.\n" +
                    Objeto("SENUELO1", "ComporSenuelo [ ]", 800, 560, 580) +
                    Objeto("DETONADOR1", "ComporDetonadorAlicates [ .EVENTO_AL_DESACTIVARSE DETO ]", 1000, 770, 120));
    return t;
}
