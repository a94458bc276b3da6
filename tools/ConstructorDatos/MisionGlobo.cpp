// The balloon's field GLOBO: the harbour with an open field east of the yard (1050..2050 x 150..1150,
// its own sector) where a hot-air balloon stands, and COMANDO beside it, who may fly it.
#include "ConstructorDatos/MisionGlobo.h"

#include "ConstructorDatos/EscritorBichos.h"

#include <string>

namespace {

bool CambiaGlobo(std::string& t, const std::string& de, const std::string& a) {
    const size_t i = t.find(de);
    if (i == std::string::npos) return false;
    t.replace(i, de.size(), a);
    return true;
}

// The balloon, with its wicker basket's model, a place for its pilot and one for a passenger, and the
// point beside the basket where a boarder climbs in.
std::string TextoGloboCampo() {
    return "  # A hot-air balloon on the field east of the yard, for two.\n"
           "  [ .TOKEN GLOBO1 .LISTAS ( VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 1330 430 0 ) ] .ANGULO 0 "
           ".BANDO NEUTRAL .VIDA 100\n"
           "    .MOTOR ( MotorGlobo [ ] ) .VOLCOLISION ( Cilindro [ .RADIO 30 .ALTURA 120 ] )\n"
           "    .TIPOCOLISION VEHICULO .ZONASELECCION ( ) .TIPOTRAZA VEHICULO .CONTENEDOR 1\n"
           "    .ANIMADOR ( AnimadorSimple [ .ANIM GLOBO.ANI .VOL ( Cilindro [ .RADIO 30 .ALTURA 120 ] ) ] )\n"
           "    .PUNTOMANEJO [ .TIPO PRECONFIGURADO_HABITACULO .PUNTOS ( [ .POS ( 0 -40 0 ) .ASIENTO 0 ] ) ]\n"
           "    .HABITACULO [ .TIPO GLOBO .FLAGS ( USA_SALIDA_DEFECTO ) .POS_DEFECTO_SALIDA ( 0 -50 0 )\n"
           "      .ANG_DEFECTO_SALIDA 270 .POS_DEFECTO_ENTRADA ( 0 0 0 ) .PERMITE_ALIADOS 1 .PERMITE_ALEMANES 1\n"
           "      .DATOS ( [ .FLAGS ( COND PINT ) .XYZ_DENTRO ( 0 0 20 ) ] [ .FLAGS ( PINT ) .XYZ_DENTRO ( 0 0 20 ) ] "
           ") ]\n"
           "    .COMPORTAMIENTO ( ComporGloboAerostatico [ .NOMBRE_AN2_GLOBO GLOBO.AN2\n"
           "      .VEL [ .NORMAL 2 .RAPIDA 4 .SUPER_RAPIDA 6 .GIRO 10 ] .TIPO_RECEPCION_IMPACTO ENERGIA\n"
           "      .RECEPTOR_IMPACTOS [ .VIDA 100 ] .GESTOR_PASAJEROS [ ] ] ) ]\n";
}

} // namespace

std::string TextoMisionGloboDemo() {
    std::string t = TextoMisionDemo();
    // COMANDO starts on the field west of the balloon and may fly it.
    if (!CambiaGlobo(
            t, ".TOKEN COMANDO .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 650 150 0 ) ] .ANGULO 90",
            ".TOKEN COMANDO .LISTAS ( SELE VISI CHOC EJEC ) .POS [ .ESC PUERTO1 .XYZ ( 1200 430 0 ) ] .ANGULO 0") ||
        !CambiaGlobo(t, ".PUEDE_CONDUCIR ( CAMION WILLIS MONTA )", ".PUEDE_CONDUCIR ( CAMION WILLIS MONTA GLOBO )") ||
        // The field is drawn only on the first viewpoint's picture: a view centred on a character
        // (his face double-clicked) takes that one.
        !CambiaGlobo(t, ".CAMARADEFECTO 1 ", ".CAMARADEFECTO 0 "))
        return {};
    const size_t i = t.find("  [ .TOKEN TANQUE1 ");
    if (i == std::string::npos) return {};
    t.insert(i, TextoGloboCampo());
    return t;
}
