// Missions on the harbour's map that differ from it by their mission logic only.
#include "ConstructorDatos/MisionLogicas.h"

#include "ConstructorDatos/EscritorBichos.h"
#include "ConstructorDatos/GrlObjetosSuelo.h"

#include <cctype>

namespace {

// The harbour's mission text with that LOCAL record; empty when the harbour has none to replace.
std::string ConLogica(const char* local) {
    // Works on a fresh copy of the harbour's text and replaces the first match alone. The record
    // must match to the letter, spaces included. Callers may search the result without testing it
    // first, since a search for an anchor in an empty text fails and leads to their own empty
    // return.
    std::string t = TextoMisionDemo();
    const std::string logica = ".LOCAL [ .MISION NINGUNA ]";
    const size_t l = t.find(logica);
    if (l == std::string::npos) return {};
    t.replace(l, logica.size(), local);
    return t;
}

// Text inserted after the first occurrence of an anchor; false when the anchor is missing.
bool InsertaTras(std::string& t, const std::string& ancla, const std::string& texto) {
    // On a missing anchor the text stays untouched. Since the new text goes directly behind the
    // anchor, an insertion at the head of a list comes before the entries already there, and must
    // bring its own trailing space or line break.
    const size_t i = t.find(ancla);
    if (i == std::string::npos) return false;
    t.insert(i + ancla.size(), texto);
    return true;
}

// A document of the kind CZ hunts, lying on the quay east of COMANDO.
std::string Documento(const char* token, const char* tipo, int x) {
    // The three callers' values vary the token, the document type and x; y stays at 150, so the
    // documents lie in one row.
    return std::string("  [ .TOKEN ") + token + " .LISTAS ( SELE VISI ) .POS [ .ESC PUERTO1 .XYZ ( " +
           std::to_string(x) +
           " 150 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 50\n"
           "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )"
           " .COLORPUNTOLIBRETA OBJETO\n    .COMPORTAMIENTO ( ComporDocsZezidiv [ .TIPODOC " +
           tipo + " ] )\n    " + AnimadorSuelo("LIBRO_CLAVES") + " ]\n";
}

// A script group that starts empty and has nothing to do.
std::string GrupoVacio(const char* nombre) {
    // The script waits forever, so the group starts nothing by itself. The text ends with a line
    // break and indentation, which lets several groups be chained, or be put in front of the
    // harbour's first group, without running into the next bracket.
    return std::string("[ .NOMBRE ") + nombre +
           " .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
           "      .MIEMBROS ( ) .FLAGS_ESTADO_PUBLICO ( ) .SCRIPTS ( )\n"
           "      .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0 .ORDENES ( ! ESPERAR_INFINITO ) ] ]\n"
           "      ";
}

// Every whole occurrence of a name replaced: one not inside a longer name or a file name ("PUERTO1.ESC").
std::string CambiaNombre(std::string t, const std::string& de, const std::string& a) {
    // A dot counts as part of a name, which is what protects file names: in "PUERTO1.ESC" the
    // character after the match is a dot, so it is skipped. The cast to unsigned char is needed
    // because isalnum is undefined for negative values.
    const auto parteNombre = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; };
    for (size_t i = t.find(de); i != std::string::npos; i = t.find(de, i)) {
        const size_t fin = i + de.size();
        // The two sides differ: a dot before the match is accepted, a dot after it is not. So
        // "PUERTO1" in quotes or between spaces is replaced, while "PUERTO10", "XPUERTO1" and
        // "PUERTO1.ESC" stay.
        if ((i > 0 && parteNombre(t[i - 1]) && t[i - 1] != '.') || (fin < t.size() && parteNombre(t[fin]))) {
            i = fin;
            continue;
        }
        t.replace(i, de.size(), a);
        // Continuing behind the new name keeps the loop finite even when the new name contains the
        // old one.
        i += a.size();
    }
    return t;
}

} // namespace

std::string TextoMisionNocturnaDemo() { return ConLogica(".LOCAL [ .MISION SB_NOCTURNA ]"); }

std::string TextoMisionAlmuDemo() { return ConLogica(".LOCAL [ .MISION TU02 ]"); }

std::string TextoMisionSubmarinoDemo() {
    // No test for an empty text is needed here, because the search for the flags then fails and
    // returns empty as well.
    std::string t = ConLogica(".LOCAL [ .MISION SB ]");
    const std::string flags = ".FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA )";
    const size_t f = t.find(flags);
    if (f == std::string::npos) return {};
    // The whole list is rewritten with FL_CHUSMA_MUERTOS at its end, so the harbour's three flags
    // keep their order and positions.
    t.replace(f, flags.size(), ".FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA FL_CHUSMA_MUERTOS )");
    const std::string listas = ".LISTAS_BICHOS ( ";
    const size_t l = t.find(listas);
    if (l == std::string::npos) return {};
    // The new list goes in as the first entry of .LISTAS_BICHOS; the line break and indentation at
    // its end set it off from the harbour's own lists.
    t.insert(l + listas.size(), "[ .NOMBRE MARINEROS .BICHOS ( SOLDADO1 ) ]\n        ");
    return t;
}

std::string TextoMisionBaseDemo(const char* logica) {
    // The joined string is a temporary that lives until the end of the full expression, so the
    // pointer stays valid throughout the call. The name is written in as it comes, without a check
    // that such a logic exists.
    return ConLogica((std::string(".LOCAL [ .MISION ") + logica + " ]").c_str());
}

std::string TextoMisionDocumentosDemo() {
    std::string t = ConLogica(".LOCAL [ .MISION CZ ]");
    // The documents lie 30 units apart, at x = 680, 710 and 740. The inserted block closes with a
    // newline, so the anchor's comment line still starts on a line of its own.
    const std::string docs = "  # The three documents the mission hunts, on the quay east of COMANDO.\n" +
                             Documento("DOC_CODEBOOK", "CODEBOOK", 680) + Documento("DOC_MAP", "DOCMAP", 710) +
                             Documento("DOC_REF", "DOCREF", 740);
    const size_t c = t.find("  # A squad member who may drive lorries");
    if (c == std::string::npos) return {};
    t.insert(c, docs);
    return t;
}

std::string TextoMisionRelevoDemo() {
    std::string t = ConLogica(".LOCAL [ .MISION SH ]");
    const std::string zonas = "\n        [ .NOMBRE ZONA_ZERO0_IZQ .LISTA_MAPZON ( [ .ESC PUERTO1 .ZON MUELLE ] ) ]\n"
                              "        [ .NOMBRE ZONA_ZERO0_DER .LISTA_MAPZON ( [ .ESC PUERTO3 .ZON PATIO ] ) ]";
    // The zones are put behind the harbour's SALIDA zone, inside the same list. The left one
    // refers to the quay in PUERTO1, the right one to the yard in PUERTO3.
    if (t.empty() || !InsertaTras(t, "[ .NOMBRE SALIDA .LISTA_MAPZON ( [ .ESC PUERTO1 .ZON SALIDA_ORILLA ] ) ]", zonas))
        return {};
    // The left group, empty until LZE0, then sends its one member to the quay's west end.
    const std::string izq =
        "[ .NOMBRE GRUPO_JAPOS_IZQ_ZERO0 .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
        "      .MIEMBROS ( ) .FLAGS_ESTADO_PUBLICO ( )\n"
        "      .SCRIPTS ( [ .NOMBRE OESTE .SIMPLE 1 .ORDENES ( ! IRAPOS ( 100 100 0 PUERTO1 ) ! ESPERAR_INFINITO ) ] "
        ")\n"
        "      .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0\n"
        "        .ORDENES ( ! ESPERAR_CONDICION ( EVENTO SAJA ) ! LANZAR_SCRIPT OESTE ( CUALQUIERA CANT 1 )\n"
        "          ! ESPERAR_INFINITO ) ] ]\n"
        "      ";
    // The left group's script waits for the event SAJA before it sends any one member to the quay;
    // the right group just waits. Both come before the harbour's groups.
    if (!InsertaTras(t, ".LISTA_GRUPOS ( ", izq + GrupoVacio("GRUPO_JAPOS_DER_ZERO0"))) return {};
    return t;
}

namespace {

// The harbour with COMANDO walked west along the quay by a group's script; with oculto the script
// first makes him undetectable.
std::string TextoMisionGuiado(bool oculto) {
    // The record is replaced by an identical one, so the text does not change; the call serves to
    // return empty when the record is missing. The interlude below is anchored on this same
    // record, so it must keep this form.
    std::string t = ConLogica(".LOCAL [ .MISION NINGUNA ]");
    // The group's script waits 20 and then launches PASEO on its one member, COMANDO. PASEO raises
    // PASE, walks him to 560 150, turns him to 180 and raises LLEG, the event that the interlude
    // record below names; the two spellings must agree. With oculto, SET_INVISIBLE comes after
    // PASE and before the walk.
    const std::string grupo =
        "[ .NOMBRE GUIA_COMANDO .FLAGS_CONFIGURABLES_EP ( ) .VARIABLES ( ) .GRUPO_ASESINO \"\"\n"
        "      .MIEMBROS ( COMANDO ) .FLAGS_ESTADO_PUBLICO ( )\n"
        "      .SCRIPTS ( [ .NOMBRE PASEO .SIMPLE 1\n"
        "        .ORDENES ( ! LANZA_EVENTO PASE " +
        std::string(oculto ? "! SET_INVISIBLE TRUE " : "") +
        "! IRAPOS ( 560 150 0 PUERTO1 ) ! SET_ANGULO 180 ! LANZA_EVENTO LLEG\n"
        "          ! ESPERAR_INFINITO ) ] )\n"
        "      .SCRIPT_DE_GRUPO [ .CONTADOR_DISPAROS_MATA 0\n"
        "        .ORDENES ( ! ESPERAR_TIEMPO 20 ! LANZAR_SCRIPT PASEO ( CUALQUIERA CANT 1 ) ! ESPERAR_INFINITO ) ] ]\n"
        "      ";
    if (t.empty() || !InsertaTras(t, ".LISTA_GRUPOS ( ", grupo)) return {};
    // His arrival plays the harbour's interlude, the main viewer on the quay where he stands.
    if (!InsertaTras(
            t, ".LOCAL [ .MISION NINGUNA ]",
            "\n      .EVENTOS_INTERLUDIO ( [ .EVENTO LLEG .FICHERO_INTERLUDIO PUERTO.INT .POS_VENTANA ( 220 180 )\n"
            "        .ESCENARIO PUERTO1 .POS_CAMARA ( 560 150 0 ) ] )"))
        return {};
    return t;
}

} // namespace

std::string TextoMisionGuiadoDemo() { return TextoMisionGuiado(false); }

std::string TextoMisionOcultoDemo() { return TextoMisionGuiado(true); }

std::string TextoMisionRescateDemo() {
    // The record refers to other parts of the mission by name. The four flags it names are
    // declared in .FLAGS below, and its two escape groups are added to .LISTA_GRUPOS; renaming one
    // means changing both places.
    std::string t = ConLogica(
        ".LOCAL [ .MISION RY .FLAG_CHUSMA_MUERTOS FL_CHUSMA .FLAG_CHUSMA_EN_ZONA_SALVACION FL_ZONA\n"
        "        .FLAG_VIPS_EN_ZONA_SALVACION FL_VIPS .FLAG_MISION_CUMPLIDA FL_CUMPLIDA .ZONA_SALVACION SALIDA\n"
        "        .ZONA_NORTE SALIDA .ZONA_HUIDA_NORTE SALIDA .ZONA_HUIDA_SUR MUELLE .ZONA_RESERVA_OLEADAS MUELLE\n"
        "        .ESC_NOHUYEN PUERTO2 .ESC_HUYEN_NORTE PUERTO3 .EVENTO_LANZAR_HUIDA_ALEMANES HUAL\n"
        "        .EVENTO_LANZAR_BRIEFING_INTERMEDIO BRIM .EVENTO_RADIO_SMITH RASM .EVENTO_RADIO_ALIADO RAAL\n"
        "        .GRUPO_HUIDA_NORTE HUIDA_NORTE .GRUPO_HUIDA_SUR HUIDA_SUR .TOKEN_SMITH SMITH\n"
        "        .PORCENTAJE_CHUSMA_DEBE_SOBREVIVIR 50 .MAX_CANT_ALEMANES_VIVOS_FINAL_MISION 1 ]");
    const std::string flags = ".FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA )";
    const size_t f = t.find(flags);
    if (f == std::string::npos) return {};
    // FL_CHICHINABOS_CONSEGUIDOS must stay last, directly before the closing parenthesis, because
    // TextoMisionTrozosDemo searches for that exact ending to add to this list.
    t.replace(f, flags.size(),
              ".FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA FL_CHUSMA FL_ZONA FL_VIPS FL_CUMPLIDA\n"
              "        FL_CHICHINABOS_CONSEGUIDOS )");
    if (!InsertaTras(t, ".LISTA_GRUPOS ( ", GrupoVacio("HUIDA_NORTE") + GrupoVacio("HUIDA_SUR"))) return {};
    return t;
}

// A collectable of the collection, numbered from 0, on the quay east of COMANDO.
std::string Trozo(int numero, int x) {
    // The same number goes into the token and into .ID_CHICHINABO, so piece 0 is TROZO0 with
    // identifier 0.
    return "  [ .TOKEN TROZO" + std::to_string(numero) + " .LISTAS ( SELE VISI ) .POS [ .ESC PUERTO1 .XYZ ( " +
           std::to_string(x) +
           " 150 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 20\n"
           "    .BICHOENCUAD [ .DIMBICHOX 1 .DIMBICHOY 1 ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )"
           " .COLORPUNTOLIBRETA OBJETO\n    .COMPORTAMIENTO ( ComporChichinabo [ .ID_CHICHINABO " +
           std::to_string(numero) + " ] )\n    " + AnimadorSuelo("CHICHINABO") + " ]\n";
}

std::string TextoMisionTrozosDemo() {
    // Building on the rescue brings the logic RY, its flags and its groups along; the steps below
    // add the collection to that text.
    std::string t = TextoMisionRescateDemo();
    if (t.empty()) return {};
    // The collection's pieces are the collectables 0, 1 and 2.
    for (const char* n : {"ANCLA", "BRUJULA", "FAROL"}) {
        const std::string bitmap = std::string(" .BITMAP ") + n;
        const size_t b = t.find(bitmap);
        // The identifier stands before the bitmap in its record, so the search runs backwards from
        // the bitmap to the nearest ".ID ". A missing bitmap passes npos on, and the test below
        // catches both failures.
        const size_t id = b == std::string::npos ? b : t.rfind(".ID ", b);
        if (id == std::string::npos) return {};
        // ".ID " is four characters long, so id + 4 is the digit itself, lowered by one: ".ID 1"
        // becomes ".ID 0". This relies on identifiers of one digit from 1 to 9, as there is no
        // borrow or range check.
        t[id + 4] = char(t[id + 4] - 1);
    }
    const std::string flag = "FL_CHICHINABOS_CONSEGUIDOS )";
    const size_t f = t.find(flag);
    if (f == std::string::npos) return {};
    // The match includes the parenthesis that closes .FLAGS, so the new text has to close the list
    // again before it opens .GESTOR_CHICHINABOS. FL_TROZOS links three places: its declaration,
    // the manager's .FLAG_TODOS_CONSEGUIDOS and the condition of the rule R_TROZOS.
    t.replace(
        f, flag.size(),
        "FL_CHICHINABOS_CONSEGUIDOS FL_TROZOS )\n      .GESTOR_CHICHINABOS [ .FLAG_TODOS_CONSEGUIDOS FL_TROZOS ]");
    // The last collectable taken achieves the secondary objective.
    if (!InsertaTras(
            t, ".REGLAS (\n",
            "        [ .NOMBRE R_TROZOS .TIPOANDOR AND .CUANDOEJECUTAR SOLOLAPRIMERAVEZ\n"
            "          .CONDICIONES ( ( CondFlagIntendencia [ .NOMBREFLAG FL_TROZOS .VALORQUEMEACTIVA 1 ] ) )\n"
            "          .OPERACIONES ( ( OperInfoJug [ .INFOJUG OBOT .ACCION CONSEGUIDO ] ) ) ]\n"))
        return {};
    const size_t c = t.find("  # A squad member who may drive lorries");
    if (c == std::string::npos) return {};
    // The numbers passed here are the identifiers 0, 1 and 2 that the loop above gave to ANCLA,
    // BRUJULA and FAROL, so the two must change together.
    t.insert(c, "  # The collection's three pieces, on the quay east of COMANDO.\n" + Trozo(0, 680) + Trozo(1, 710) +
                    Trozo(2, 740));
    return t;
}

// An empty text passes through as empty, so a failed mission stays recognisable. A text without
// PUERTO1 comes back unchanged, with no sign that nothing was renamed.
std::string ConEscenarioExterior(std::string t) { return CambiaNombre(std::move(t), "PUERTO1", "EXTERIOR"); }

std::string TextoMisionCarreraDemo() {
    std::string t = ConLogica(".LOCAL [ .MISION ECL .NUM_VUELTAS 2 .RUTA ( ( 925 50 0 ) ( 1000 50 0 ) ) ]");
    const std::string flags = ".FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA )";
    const size_t f = t.find(flags);
    if (f == std::string::npos) return {};
    t.replace(f, flags.size(), ".FLAGS ( ALARMA_PUERTO SALIDA_VISTA FL_SALIDA FL_TIEMPO_AGOTADO )");
    const std::string lancha = ".TOKEN LANCHA1 ";
    // CambiaNombre does not report a missing name, so the boat is looked for first. The space at
    // the end of the anchor keeps a longer token, such as LANCHA10, from passing.
    if (t.find(lancha) == std::string::npos) return {};
    // Both renames run over the finished text, so references to the boat and the scenario change
    // along with their definitions. They come last because the anchors above are written for the
    // harbour's own names.
    return ConEscenarioExterior(CambiaNombre(std::move(t), "LANCHA1", "LANCHA"));
}

std::string TextoMisionVersusDemo() {
    std::string t = ConLogica(".LOCAL [ .MISION VERSUS ]");
    // No squad member the mission must bring out alive: a side wiped out is the logic's own ending.
    const std::string vip = ".BICHOSVIP ( [ .BICHO COMANDO .TIENEQUEHUIR 1 ] )";
    const size_t v = t.find(vip);
    if (v == std::string::npos) return {};
    // The list stays in place but empty, so the record around it keeps its shape.
    t.replace(v, vip.size(), ".BICHOSVIP ( )");
    return t;
}
