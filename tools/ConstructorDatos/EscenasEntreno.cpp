// What the training ground's scenes add to the squad's harbour: COMANDO's uniforms, the soldier he
// walks past at the south end of the squad's quay, and at its north end a soldier to knock out and
// carry off and a crate to hide him in.
#include "ConstructorDatos/EscritorEscuadra.h"

#include <string>

// Extends a scene held as text by inserting records at places found by searching for exact
// strings. SoldadoEntreno writes one soldier's record, varying only its token, position, angle and
// whether it stays in place. ConEscenasEntreno adds the uniforms, two such soldiers and the crate,
// and MeteEnMochila puts an item in the container of a named owner. The searches depend on the
// spacing and line breaks of the text, so a change of layout there must be matched here.
std::string SoldadoEntreno(const std::string& token, int x, int y, int angulo, bool quieto) {
    return "  [ .TOKEN " + token + " .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( " + std::to_string(x) +
           " " + std::to_string(y) + " 0 ) ] .ANGULO " + std::to_string(angulo) +
           " .BANDO ALEMAN .VIDA 100\n"
           "    .VISTA ( VistaTriangular [ .AMPLITUD 60 .VELGIROCABEZA 2 .RECORTAR_VISTA_DUMMY_VENTANA 1 ] )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .PUEDE_CONDUCIR ( MONTA_ALEMAN )\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .OIDO Oido .OLFATO Olfato .USAHAB [ ] .TIPOTRAZA ALEMAN .COLORPUNTOLIBRETA ALEMAN\n"
           "    .HTIP SOLD .CONTENEDOR 1\n"
           "    .COMPORTAMIENTO ( ComporAlemanScript [\n"
           "      .VIGILADOR [ .LONG_CORTA 100 .LONG_NORMAL 250 .LONG_LARGA 251 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 0 ] .MUERTE [ ]\n"
           "      .DISPARADOR [ ] .GESTOR_MOVIMIENTO [ ]\n"
           "      .QUEDARSE_EN_EL_SITIO " +
           std::string(quieto ? "1" : "0") +
           " .PUEDE_VOLVER_A_RUTA 0 .NO_ESCANEAR 1 .NO_ESCUCHA_SONIDOS 0\n"
           "      .EMPIEZA_FANTASMA 0 .ANIMACION \"AleFus.ani\" .POS_PREDEF_INICIAL \"\" .POSTURA_INICIAL NORMAL\n"
           "      .EVENTOS_RUTA ( ) .SOY_BUZO 0 .NUM_GRANADAS 0\n"
           "      .SOY_FRANCOTIRADOR 0 .SOY_VIGIA 0 .SOY_ARTILLERO 0 .SOY_TORTURADOR 0\n"
           "      .SOY_CONDUCTOR_ARMA_ESTATICA 0 .SOY_UN_DORMILON 0\n"
           "      .TENGO_LINTERNA 0 .TOKEN_FOCO_ASOCIADO \"\" .NO_MIRAR_AL_PERRO 0 .TOOLTIP \"\" ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM AleFus.ani .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

// Works on its own copy of the text and returns it extended, or an empty string when a place to
// insert is not found, so a caller must test for empty.
std::string ConEscenasEntreno(std::string t) {
    // COMANDO carries a stack of soldier uniforms as the warehouse's, which does not wear out.
    const size_t c = t.find("  [ .TOKEN COMANDO ");
    // Must match to the character, line break included, since the uniforms are inserted as new
    // lines right after it.
    const std::string contenedor = "    .COLORPUNTOLIBRETA ALIADO .CONTENEDOR 1\n";
    // The search starts at COMANDO's record, so the same words in an earlier record are passed
    // over. A missing record carries npos through to the test below.
    const size_t k = c == std::string::npos ? c : t.find(contenedor, c);
    if (k == std::string::npos) return {};
    t.insert(
        k + contenedor.size(),
        "    .BICHOS (\n"
        "      [ .TOKEN UNIFORMES_COMANDO .POS [ .ESC PUERTO1 .XYZ ( 600 150 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 1500\n"
        "        .BICHOENCUAD [ .DIMBICHOX 2 .DIMBICHOY 2 .GFX CUSOLD ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
        "        .COLORPUNTOLIBRETA OBJETO\n"
        "        .COMPORTAMIENTO ( ComporTraje [ .TIPOTRAJE UNIFORME .RANGO RANGO_SOLDADO .ASPECTO ASPECTO_DEFAULT\n"
        "          .TIPOUNIFORME UNIFORME_METRALLERO .ESDENIEVE 0 .ESJAPONES 0 .ZONAPRESO \"\" .SEGASTA 0\n"
        "          .NUMUNIDADES 3 ] ) ] )\n");
    // The calm soldier COMANDO walks past, on the quay east of the squad.
    const std::string soldado = "  # A soldier on foot, on the quay his round walks.\n";
    // Looked up only after the uniforms are in, because that insertion may move every later
    // offset.
    const size_t s = t.find(soldado);
    if (s == std::string::npos) return {};
    // Everything goes in front of the found comment line, which therefore stays joined to the
    // soldier it describes.
    t.insert(
        s, "  # A calm soldier at his post at the south end of the squad's quay, looking up it.\n" +
               SoldadoEntreno("GUARDIA_ENTRENO", 650, 480, 270) +
               "  # A soldier at the quay's north end, his back to the squad, to knock out and carry off.\n" +
               SoldadoEntreno("SOLDADO_ATONTAR", 650, 60, 270) +
               "  # A crate to hide a body in, at the east end of the strip round the warehouse.\n"
               "  [ .TOKEN ESCONDITE_ENTRENO .LISTAS ( SELE ) .POS [ .ESC PUERTO1 .XYZ ( 780 50 0 ) ] .BANDO NEUTRAL\n"
               "    .VOLCOLISION ( Cilindro [ .RADIO 15 .ALTURA 30 ] ) .ZONASELECCION ( )\n"
               "    .COMPORTAMIENTO ( ComporEscondite [ .CUANTOS_CABEN 1 .AGACHARSE 1 .CUADRICULA 0\n"
               "      .SOLO_CANIJOS 0 ] ) ]\n");
    return t;
}

// Adds an item, given as record text, to the owner's .BICHOS list, creating the list if there is
// none. On false the text is unchanged.
bool MeteEnMochila(std::string& t, const char* dueno, const std::string& item) {
    // The space after the name keeps an owner such as COMANDO from matching a longer token that
    // begins the same way.
    const size_t e = t.find(std::string("  [ .TOKEN ") + dueno + " ");
    const std::string contenedor = ".CONTENEDOR 1";
    const size_t c = e == std::string::npos ? e : t.find(contenedor, e);
    if (c == std::string::npos) return false;
    const size_t lista = t.find(".BICHOS (\n", c);
    // Marks where the next record starts, nested or not; a list found beyond it belongs to another
    // owner.
    const size_t siguiente = t.find("  [ .TOKEN ", c);
    // The 10 is the length of ".BICHOS (" with its line break, so the item becomes the first of
    // the list. A list created by the other branch has the same opening, so a second call finds it
    // and puts its item ahead of the earlier one.
    if (lista != std::string::npos && lista < siguiente)
        t.insert(lista + 10, item);
    else
        t.insert(c + contenedor.size(), " .BICHOS (\n" + item + "    )");
    return true;
}
