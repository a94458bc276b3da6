// The trench TRINCHERA: the harbour with an allied soldier at the yard's east end whose pistol is
// empty, so that an enemy's shots at him go on while he crouches behind the parapet he puts up.
#include "ConstructorDatos/MisionTrinchera.h"

#include "ConstructorDatos/EscritorBichos.h"

#include <string>

namespace {

// Adds one allied soldier to the harbour's mission text, in two variants that share everything but
// one line. TextoAliadoTrinchera writes his description, TextoMisionTrincheraAliado inserts it in
// the harbour's entity list, and the two public functions only choose the flag.
std::string TextoAliadoTrinchera(bool invisible) {
    // The pistol is nested in the soldier's own .BICHOS list, which goes with .CONTENEDOR 1, and
    // repeats his coordinates, so moving him means changing both. The std::string around the
    // conditional line is needed because two plain literals can't be joined with +.
    return "  # An allied soldier at the yard's east end, facing west, his pistol empty.\n"
           "  [ .TOKEN ALIADO_T1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 1020 680 0 ) ] .ANGULO 180 "
           ".BANDO ALIADO\n"
           "    .VOLCOLISION ( Cilindro [ .RADIO 12 .ALTURA 60 ] ) .TIPOCOLISION PEATON .ZONASELECCION ( )\n"
           "    .MOTOR ( MotorPeaton [ ] ) .VISTA ( VistaTriangular [ .AMPLITUD 120 ] )\n"
           "    .CONTENEDOR 1 .BICHOS (\n"
           "  [ .TOKEN PISTOLA_ALIADO_T1 .POS [ .ESC PUERTO1 .XYZ ( 1020 680 0 ) ] .BANDO NEUTRAL .PESOENGRAMOS 900\n"
           "    .BICHOENCUAD [ .DIMBICHOX 2 .DIMBICHOY 1 .GFX CPISTALE ] .TRANSFERIBLEAALEMAN 1 .ZONASELECCION ( )\n"
           "    .COLORPUNTOLIBRETA OBJETO\n"
           "    .COMPORTAMIENTO ( ComporPistola [ .ALEMANA 1 .NUMBALAS 0 .NUMUNIDADES 1 .ARMAJAPO 0 ] ) ]\n"
           "    )\n"
           "    .COMPORTAMIENTO ( ComporAliadoScript [ .SOLDADO_ALIADO 1 .POSTURA_INICIAL NORMAL .DISPARADOR [ ]\n" +
           std::string(invisible ? "      .EMPIEZA_INVISIBLE 1\n" : "") +
           "      .VIGILADOR [ .LONG_CORTA 300 .LONG_NORMAL 600 .LONG_LARGA 601 .AMPL_CORTA 30 .AMPL_NORMAL 40\n"
           "        .AMPL_LARGA 60 .MAX_ANG_BARRIDO 45 ] .GESTOR_MOVIMIENTO [ ] ] )\n"
           "    .ANIMADOR ( AnimadorHumano [ .ANIM CHUSMA.ANI .VOL ( Cilindro [ .RADIO 12 .ALTURA 60 ] )\n"
           "      .ORDENACION_PREFERENTE 0 .MOTIONBLUR_CORRIENDO 0 ] ) ]\n";
}

std::string TextoMisionTrincheraAliado(bool invisible) {
    std::string t = TextoMisionDemo();
    // TANQUE1's entry serves as the insertion point, so the soldier becomes a whole entry just
    // before it. The space after the name keeps a longer token such as TANQUE10 from matching.
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    // Without this check, insert would throw on npos; callers get an empty text instead.
    if (i == std::string::npos) return {};
    t.insert(i, TextoAliadoTrinchera(invisible));
    return t;
}

} // namespace

std::string TextoMisionTrincheraDemo() { return TextoMisionTrincheraAliado(false); }

// Differs from the trench's text only by the added .EMPIEZA_INVISIBLE 1 line.
std::string TextoMisionSigiloDemo() { return TextoMisionTrincheraAliado(true); }
