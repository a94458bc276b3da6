// The demo harbour's plane movements.
#include "ConstructorDatos/EscritorZeros.h"

#include "ConstructorDatos/Ordenes.h"

#include <cstdio>

// Keeps the demo's plane movements as one text literal and gives two ways of writing it. The data
// order writes the text to the path on its command line, while the demo step writes it to a fixed
// path below the demo folder. Both call the same function, so a change to the literal reaches both
// files.
std::string TextoZerosDemo() {
    // Adjacent literals join into one string, so each piece carries its own \n; without it a #
    // line would run into the data after it. The three orders last 40 + 60 + 40 = 140 ticks.
    return "# The scripted planes' movements: a starting speed, the default ramps in ticks and the timed\n"
           "# orders. Each order adds its accelerations every tick (speed, and climb in units; turn, roll\n"
           "# and pitch in degrees), reached over the ramps and worn down by the frictions (ROZ_*).\n"
           "[ .MOVIMIENTOS_AVIONES [\n"
           "  .VUELO1 [ .VELINI 6 .TRAN_ACEL_TRAS 10 .TRAN_ACEL_GIRO 20 .TRAN_ACEL_ALABEO 20\n"
           "    .TRAN_ACEL_CABECEO 10 .TRAN_ACEL_TREPADA 10\n"
           "    # No jump on the way, and the engine already running when it appears.\n"
           "    .TELETRANSPORTE 0 .POS_TELETRANSPORTE ( 0 0 0 ) .ANG_TELETRANSPORTE 0 .VELOCIDAD_AL_TELETRANSPORTAR 0\n"
           "    .ARRANCAR_MOTOR 0\n"
           "    .LISTA_ORDENES (\n"
           "      # Level over the harbour.\n"
           "      [ .TICKS 40 .ACEL 0 .GIRO 0 .CABECEO 0 .TREPADA 0 .ROZ_ACE 0 .ROZ_GIRO 0.2 .ROZ_ALABEO 0.25\n"
           "        .ROZ_CABECEO 0.2 .ROZ_TREPADA 0.5 ]\n"
           "      # A banked turn; the engine's roar is heard once.\n"
           "      [ .TICKS 60 .GIRO 0.5 .ALABEO 0.3 .ROZ_GIRO 0.45 .TRAN_ACEL_GIRO 30 .LANZAR_WAV MOTO ]\n"
           "      # Out of the turn, climbing away faster, the engine note rising.\n"
           "      [ .TICKS 40 .ACEL 0.1 .TREPADA 1 .ROZ_ACE 0.05 .ROZ_GIRO 0.5 .TRAN_ACEL_TREPADA 10\n"
           "        .FREQ_ORIGEN 1 .FREQ_DESTINO 1.3 .TICKS_CAMBIO_FREQ 30 ] ) ] ] ]\n";
}

namespace {

// Starts with a slash because it is appended directly to the folder's name.
const char* const kZerosDemo = "/DATA/MISIONES/PUERTO/ZEROS.MSB";

int EscribeDemo(const std::string& dirDemo) {
    return EscribeFicheroDatos(dirDemo + kZerosDemo, TextoZerosDemo()) ? 0 : 1;
}

// argv[0] is already FILE, not the order's name. Returns 2 for a wrong argument count and 1 for a
// failed write.
int OrdenZeros(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos zeros FILE\n");
        return 2;
    }
    if (!EscribeFicheroDatos(argv[0], TextoZerosDemo())) {
        std::fprintf(stderr, "kstv2datos: cannot write %s\n", argv[0]);
        return 1;
    }
    return 0;
}

// The constant is there for its initialiser, whose call registers the order during static
// initialisation.
const bool g_orden = RegistraOrdenDatos({"zeros", "FILE: writes the demo's plane movements (ZEROS.MSB)", OrdenZeros});
const bool g_paso = RegistraPasoDemo({"plane movements", 57, EscribeDemo});

} // namespace
