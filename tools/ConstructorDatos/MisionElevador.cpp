// The harbour with its quay lift rising into the barracks yard.
#include "ConstructorDatos/MisionElevador.h"

#include "ConstructorDatos/EscritorBichos.h"

std::string TextoMisionElevadorDemo() {
    std::string t = TextoMisionDemo();
    // The platform stop gives way to a shaft: the lift rises out of sight on the quay and comes up
    // from under the yard's west part, clear of its soldiers' posts, where it stops, drawn there with
    // a depth bias.
    const std::string arriba = "[ .ESC PUERTO1 .XYZ ( 270 190 140 ) .ANG 0 .ES_DE_PASO 0 .XYZ_ACCESO ( 290 190 140 )\n"
                               "          .ANGULO_ACCESO 180 .ABI ASCENSOR.ANI .ZBIAS 0 .FACTOR_VOL 1\n"
                               "          .VISIBLE_HASTA_SIGUIENTE_NODO_ASCENDENTE 1 ]";
    const size_t i = t.find(arriba);
    if (i == std::string::npos) return {};
    t.replace(
        i, arriba.size(),
        "[ .ESC PUERTO1 .XYZ ( 190 190 140 ) .ANG 0 .ES_DE_PASO 1 .ABI ASCENSOR.ANI .ZBIAS 0 .FACTOR_VOL 1\n"
        "          .VISIBLE_HASTA_SIGUIENTE_NODO_ASCENDENTE 0 ]\n"
        "        [ .ESC PUERTO3 .XYZ ( 40 200 -140 ) .ANG 0 .ES_DE_PASO 1 .ABI ASCENSOR.ANI .ZBIAS 0 .FACTOR_VOL 1\n"
        "          .VISIBLE_HASTA_SIGUIENTE_NODO_ASCENDENTE 1 ]\n"
        "        [ .ESC PUERTO3 .XYZ ( 40 200 0 ) .ANG 0 .ES_DE_PASO 0 .XYZ_ACCESO ( 60 200 0 ) .ANGULO_ACCESO 180\n"
        "          .ABI ASCENSOR.ANI .ZBIAS -30 .FACTOR_VOL 1 .VISIBLE_HASTA_SIGUIENTE_NODO_ASCENDENTE 1 ]");
    return t;
}
