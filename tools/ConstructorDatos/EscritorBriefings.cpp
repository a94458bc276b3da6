// The demo's briefings, interlude and tutorial.
#include "ConstructorDatos/EscritorBriefings.h"

#include "ConstructorDatos/DibujoGrl.h"
#include "ConstructorDatos/EscritorGrl.h"
#include "ConstructorDatos/EscritorSonidos.h"
#include "ConstructorDatos/Ordenes.h"

// Holds the harbour's scripts as fixed texts, and EscribeBriefingsDemo writes them below the given
// folder together with the interlude's library and two generated voices. The files find each other
// by name: the mission section names the two briefings, the tutorial names its companion script,
// and the interlude names its library and background bitmap. The tutorial and its companion also
// share the message HECHO. A file, label or message renamed in one text must therefore be renamed
// wherever another text, or the writing function, uses it.
std::string TextoBriefingPuertoDemo() {
    return "# The harbour's opening briefing: the commando speaks over the quay while the view fades in and\n"
           "# travels to the warehouse. Escape jumps to the end label; the end event opens the mission.\n"
           "[\n"
           "  .EVENTO_AL_FINALIZAR BRFN\n"
           "  .LINEAS (\n"
           "    ( ON_ESC_GOTO [ .ETIQ FIN ] )\n"
           "    ( SETFORMATOESCRITORIO_UNO_0 [ ] )\n"
           "    ( DRAWJUEGO_ON [ ] )\n"
           "    ( SETESCENARIO [ .VISOR 0 .ESCENARIO PUERTO1 .POS ( 200 240 0 ) .ZOOM 1 ] )\n"
           "    ( STARTFADE [ .INI 1 .FIN 0 .TICKS 20 ] )\n"
           "    ( STARTWAVE [ .FILE BRIEFING1.WAV .ESP COMANDO .ANIM_CARA CARACOMANDO .ANIM_SEC HABLAR\n"
           "      .ANIM_SEC_MANTENER QUIETO .TIME_MANTENER_CARA 20 .MANTENER_CARA 0 ] )\n"
           "    ( STARTGOTO [ .VISOR 0 .POS ( 300 260 0 ) .VELOCIDAD LENTO ] )\n"
           "    ( WAITFADE [ ] )\n"
           "    ( IF_GOTO [ .VAR ALARMA_DADA .GOTO_TRUE FIN .GOTO_FALSE ALMACEN ] )\n"
           "    [ .ETIQ ALMACEN ]\n"
           "    ( WAITGOTO [ .TIMER 0 ] )\n"
           "    ( WAITWAVE [ ] )\n"
           "    ( WAIT [ .TIMER 25 ] )\n"
           "    [ .ETIQ FIN ]\n"
           "    ( QUITAR_CARA [ ] )\n"
           "  )\n"
           "]\n";
}

// Opens on the same scenario, position and zoom as the voiced briefing, so a change of the
// starting view belongs in both. EscribeBriefingMision writes PUERTO's script under the same file
// name, so whichever of the two runs last leaves its text.
std::string TextoBriefingInicialPuertoDemo() {
    return "# The harbour's initial briefing, played before the first tick: the view fades in over the quay\n"
           "# and holds a fixed while (no voice to wait on); its end event opens the mission.\n"
           "[\n"
           "  .EVENTO_AL_FINALIZAR BRFN\n"
           "  .LINEAS (\n"
           "    ( ON_ESC_GOTO [ .ETIQ FIN ] )\n"
           "    ( DRAWJUEGO_ON [ .PARASIEMPRE 0 ] )\n"
           "    ( SETESCENARIO [ .VISOR 0 .ESCENARIO PUERTO1 .POS ( 200 240 0 ) .ZOOM 1 .GIRAR 0 ] )\n"
           "    ( STARTFADE [ .INI 1 .FIN 0 .TICKS 10 .MANTENER 0 ] )\n"
           "    ( WAITFADE [ ] )\n"
           "    ( WAIT [ .TIMER 15 ] )\n"
           "    # Escape lands here: a jump needs a line after its label.\n"
           "    [ .ETIQ FIN ]\n"
           "    ( QUITAR_CARA [ ] )\n"
           "  )\n"
           "]\n";
}

// The window's 200 by 120 is the size of the FONDO image that GrlInterludioPuertoDemo draws, and
// the character's base at (100, 80) lies inside it. Both script entries name the character by its
// token, MARINERO.
std::string TextoInterludioPuertoDemo() {
    return "# The harbour's interlude: a sailor on the quay walks, then stops.\n"
           "[\n"
           "  .GRL_LIB PUERTO.GRL\n"
           "  .VENTANA [ .ANCHO 200 .ALTO 120 .BITMAP_FONDO FONDO ]\n"
           "  .ELEMENTOS [ .PERSONAJES ( [ .TOKEN MARINERO .ABI MUNECO.ABI .POS_BASE ( 100 80 ) .ANGULO 90 ] ) ]\n"
           "  .SCRIPT (\n"
           "    ( 0 LanzaSecuencia [ .PERSONAJE MARINERO .SECUENCIA ANDAR .LOOP 1 ] )\n"
           "    ( 40 LanzaSecuencia [ .PERSONAJE MARINERO .SECUENCIA PARAR .LOOP 0 ] )\n"
           "  )\n"
           "]\n";
}

std::vector<uint8_t> GrlInterludioPuertoDemo() {
    static const uint8_t colores[][3] = {{0, 0, 0}, {40, 60, 110}, {200, 200, 180}};
    // The 3 is the number of rows in the table above and must follow it.
    const PaletaGrl paleta = PaletaGrlDeColores("INTERLUDIO", colores, 3);
    ImagenGrl fondo = MarcoGrl("FONDO", 200, 120, 1, 2, 2);
    // The shift is measured from the centre: a character 16 high on an image of 120 would start at
    // y = 52, so -40 brings the caption up to 12, clear of the character standing at y = 80.
    EscribeTextoGrl(fondo, "PUERTO", 2, 1, 0, -40);
    return EscribeGrl({paleta}, {fondo});
}

// What is put up is taken down by the same name: the mark DESTINO and the text AYUDA. VOZ likewise
// joins the launched sound to the wait for its end. NOTIFICA_BRIEFING HECHO comes after the
// cleaning up and releases the companion script, which waits for that very word.
std::string TextoTutorialPuertoDemo() {
    return "# The harbour's tutorial: the view goes to the quay, a mark and a text show where to go, the\n"
           "# player has control until the commando reaches it, then the briefing script is told.\n"
           "[\n"
           "  .BRIEFING PUERTO_TUT_BRF.MSB\n"
           "  .ORDENES ( $ SELECCIONAR_VISOR $ VISOR_PON_EN_POS ( 150 300 0 PUERTO1 )\n"
           "    $ PON_MARCA_GRAFICA DESTINO ( 120 240 0 PUERTO1 ) $ PON_TEXTO AYUDA TUT1\n"
           "    $ LANZAR_WAV VOZ BRIEFING2.WAV $ ESPERAR_FIN_WAV VOZ\n"
           "    $ SI_CONTROLA $ ESPERAR_TIEMPO 100 $ NO_CONTROLA\n"
           "    $ QUITA_MARCA_GRAFICA DESTINO $ QUITA_TEXTO AYUDA $ NOTIFICA_BRIEFING HECHO $ ESPERAR_TIEMPO 30 )\n"
           "]\n";
}

// Nothing else here runs until HECHO arrives, so a different word in the tutorial would leave this
// script waiting. It plays BRIEFING2.WAV again, after the tutorial's own use of it, and names no
// end event.
std::string TextoBriefingTutorialDemo() {
    return "# The script played beside the harbour's tutorial: it waits for the in-mission script's text.\n"
           "[\n"
           "  .LINEAS (\n"
           "    ( WAITMENSAJETEXTO [ .MENSAJE HECHO ] )\n"
           "    ( STARTWAVE [ .FILE BRIEFING2.WAV .ESP COMANDO ] )\n"
           "    ( WAITWAVE [ ] )\n"
           "  )\n"
           "]\n";
}

// The voiced briefing follows the bridge hint's event. None follows the way out's SALE: a briefing
// asked for in the tick the mission ends would take the place of the end screen.
std::string SeccionBriefingPuertoDemo() {
    // Both file names must be among those EscribeBriefingsDemo writes. NombraBriefing later looks
    // for the ".INICIAL " key with its single space, so that spelling has to stay.
    return ".BRIEFING [ .INICIAL PUERTO_BRF.MSB .PREVIEW \"\" .EVENTOS ( [ .EV PUEN .BRI PUERTO_INI.MSB ] ) ]";
}

int EscribeBriefingsDemo(const std::string& dir) {
    // The chain stops at the first file that cannot be written, and the later steps are then
    // skipped as well.
    bool ok = EscribeFicheroDatos(dir + "/DATA/BRIEFING/PUERTO_INI.MSB", TextoBriefingPuertoDemo()) &&
              EscribeFicheroDatos(dir + "/DATA/BRIEFING/PUERTO_BRF.MSB", TextoBriefingInicialPuertoDemo()) &&
              EscribeFicheroDatos(dir + "/DATA/BRIEFING/PUERTO_TUT.MSB", TextoTutorialPuertoDemo()) &&
              EscribeFicheroDatos(dir + "/DATA/BRIEFING/PUERTO_TUT_BRF.MSB", TextoBriefingTutorialDemo()) &&
              EscribeFicheroDatos(dir + "/DATA/INTERLUDIOS/PUERTO.INT", TextoInterludioPuertoDemo());
    const std::vector<uint8_t> grl = GrlInterludioPuertoDemo();
    ok = ok && EscribeFicheroDatos(dir + "/DATA/INTERLUDIOS/PUERTO.GRL", grl.data(), grl.size());
    // The commando's two briefing lines: short falling tones.
    const double tonos[] = {330.0, 262.0};
    // Paired by position with the tones above. The scripts ask for these exact names.
    const char* nombres[] = {"BRIEFING1.WAV", "BRIEFING2.WAV"};
    for (int i = 0; i < 2 && ok; i++) {
        DatosWAV voz;
        voz.muestras = GeneraTono(16, 1, 22050, tonos[i], 22050, 0.4);
        const std::vector<uint8_t> b = EscribeWAV(voz);
        // The COMANDO folder corresponds to the ".ESP COMANDO" of the scripts that play these
        // voices.
        ok = EscribeFicheroDatos(dir + "/DATA/SONIDOS/ESA/COMANDO/" + nombres[i], b.data(), b.size());
    }
    return ok ? 0 : 1;
}

namespace {

const bool g_paso = RegistraPasoDemo({"briefings", 55, EscribeBriefingsDemo});

} // namespace
