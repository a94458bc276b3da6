// The chores FAENAS: the training ground's squad with the small things some of its actions need
// carried from the start (a whistle, a knife, cigarettes, a mirror, a bottle and dog food), so that
// they are tried on the quay's soldier and the dog at once.
#include "ConstructorDatos/MisionFaenas.h"

#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

namespace {

// A thrown lure times its own flight, so it is on the execute list.
std::string Objeto(const std::string& token, const std::string& compor, int peso, bool lanzable = false) {
    return "  [ .TOKEN " + token + (lanzable ? " .LISTAS ( EJEC )" : "") +
           " .POS [ .ESC PUERTO1 .XYZ ( 0 0 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS " + std::to_string(peso) +
           "\n    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )"
           " .COLORPUNTOLIBRETA OBJETO\n    .COMPORTAMIENTO ( " +
           compor + " ) ]\n";
}

// The member's backpack gets the item; a tow list goes before it when asked for. False when the
// member's description is not found.
bool Lleva(std::string& t, const std::string& miembro, const std::string& objeto, bool remolque) {
    const size_t m = t.find("  [ .TOKEN " + miembro + " ");
    const std::string contenedor = "    .COLORPUNTOLIBRETA ALIADO .CONTENEDOR 1";
    const size_t c = m == std::string::npos ? m : t.find(contenedor, m);
    if (c == std::string::npos) return false;
    t.insert(c + contenedor.size(), " .BICHOS (\n" + objeto + "    )");
    if (remolque) t.insert(c, "    .REMOLQUE 1\n");
    return true;
}

} // namespace

std::string TextoMisionFaenasDemo() {
    std::string t = TextoMisionEntrenoDemo();
    if (!Lleva(t, "RATERO", Objeto("SILBATO_RATERO", "ComporSilbato [ .PERRO VAZIRI ]", 30), true) ||
        !Lleva(t, "LANCHERO", Objeto("CUCHILLO_LANCHERO", "ComporCuchillo [ ]", 300), false) ||
        !Lleva(t, "ESPIA", Objeto("TABACO_ESPIA", "ComporTabaco [ .NUMCIGARROS 10 ]", 50, true), false) ||
        !Lleva(t, "RAVEVUR",
               Objeto("ESPEJO_RAVEVUR", "ComporEspejo [ ]", 200) +
                   Objeto("BOTELLA_RAVEVUR", "ComporBotella [ ]", 600, true) +
                   Objeto("COMIDA_RAVEVUR", "ComporComidaPerro [ .NUMBOCADOS 3 ]", 300, true),
               false))
        return {};
    return t;
}
