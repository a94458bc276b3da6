// The tricks ARGUCIAS: FAENAS with the quay's walls made knockable and a sentry on the platform to
// hear a knock on its wall, the quay's north soldier free to fetch a bottle, narcotics with RAVEVUR
// for her bottle and for one lying behind the squad, and a pistol and a vision for FRANCOTIRADOR to
// lie in wait with.
#include "ConstructorDatos/MisionArgucias.h"

#include "ConstructorDatos/EscritorEscuadra.h"
#include "ConstructorDatos/MisionFaenas.h"

#include <string>

namespace {

std::string Llevado(const std::string& token, const std::string& compor, int peso) {
    return "  [ .TOKEN " + token + " .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS " +
           std::to_string(peso) +
           "\n    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )"
           " .COLORPUNTOLIBRETA OBJETO\n    .COMPORTAMIENTO ( " +
           compor + " ) ]\n";
}

bool Sustituye(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

} // namespace

std::string TextoMisionArguciasDemo() {
    std::string t = TextoMisionFaenasDemo();
    if (t.empty()) return {};
    // The quay's walls between floors, as the step's wall up to the platform, may be knocked on.
    if (!Sustituye(t, ".PAREDESSOLIDAS_GOLPEABLES 0", ".PAREDESSOLIDAS_GOLPEABLES 1")) return {};
    if (!MeteEnMochila(t, "RAVEVUR", Llevado("PASTILLAS_RAVEVUR", "ComporNarcoticos [ .NUM_PASTILLAS 2 ]", 50)) ||
        !MeteEnMochila(t, "FRANCOTIRADOR",
                       Llevado("PISTOLA_FRANCOTIRADOR",
                               "ComporPistola [ .ALEMANA 0 .NUMBALAS 8 .NUMUNIDADES 1 .ARMAJAPO 0 ]", 1000)))
        return {};
    // The quay's north soldier may leave his post, to fetch what he sees lying about.
    const size_t s = t.find("  [ .TOKEN SOLDADO_ATONTAR ");
    const std::string quieto = ".QUEDARSE_EN_EL_SITIO 1";
    const size_t q = s == std::string::npos ? s : t.find(quieto, s);
    if (q == std::string::npos) return {};
    t.replace(q, quieto.size(), ".QUEDARSE_EN_EL_SITIO 0");
    // FRANCOTIRADOR watches with eyes of his own, as lying in wait needs.
    const size_t f = t.find("  [ .TOKEN FRANCOTIRADOR ");
    const std::string oido = ".OIDO Oido";
    const size_t o = f == std::string::npos ? f : t.find(oido, f);
    if (o == std::string::npos) return {};
    t.insert(o + oido.size(), " .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 ] )");
    const std::string antes = "  # A pole 150 high on the quay south of the squad";
    const size_t p = t.find(antes);
    if (p == std::string::npos) return {};
    std::string centinela = SoldadoEntreno("CENTINELA_ANDEN", 370, 150, 270, false);
    if (!Sustituye(centinela, "( 370 150 0 )", "( 370 150 140 )")) return {};
    t.insert(p, "  # A sentry on the platform, east of the step's wall, looking north along it.\n" + centinela +
                    "  # A bottle behind the squad, out of the soldiers' sight.\n"
                    "  [ .TOKEN BOTELLA_SUELO .LISTAS ( SELE VISI EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 690 240 0 ) ]"
                    " .BANDO NEUTRAL .PESOENGRAMOS 600\n"
                    "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )"
                    " .COLORPUNTOLIBRETA OBJETO\n    .COMPORTAMIENTO ( ComporBotella [ ] ) ]\n");
    return t;
}
