// The developer switches of a run without a player.
#include "Main/EjecucionDesarrollo.h"

#include "LibreriaGrafica/GESuperficie.h"
#include "LibreriaGrafica/ImagenesFichero.h"
#include "utils/OpcionesLinea.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The switch's one word, or empty.
std::string ValorUnico(const OpcionesLinea& opciones, const char* nombre) {
    char valor[260];
    // A failed read and an absent switch both come back empty, so callers cannot tell them apart.
    return opciones.GetValorUnico(nombre, valor, sizeof valor) ? std::string(valor) : std::string();
}

// The switch's whole value, blanks trimmed at both ends; empty when absent.
std::string ValorEntero(const OpcionesLinea& opciones, const char* nombre) {
    const OpcionLinea* o = opciones.FindOpcion(nombre);
    // A switch present without a value holds a null pointer, which must not reach the string.
    std::string v = o && o->valor ? o->valor : "";
    const size_t a = v.find_first_not_of(" \t"), b = v.find_last_not_of(" \t");
    // With only blanks there is no first character to keep, so the result is empty. Blanks inside
    // stay: "  a b.txt " has a = 2 and b = 8, which keeps the 7 characters "a b.txt".
    return a == std::string::npos ? std::string() : v.substr(a, b - a + 1);
}

} // namespace

// Starts from default values, so a second call keeps nothing of the first. The checks run one by
// one and the first failure returns false, with the fields read so far left set. The ticks are
// stored last, so after a failure IsEjecucionTicks is still false.
bool SwitchesDesarrollo::Lee(const OpcionesLinea& opciones) {
    *this = SwitchesDesarrollo();
    // These three are not checked: a switch without its word counts as absent.
    captura = ValorUnico(opciones, "Captura");
    grabaPartida = ValorUnico(opciones, "GrabaPartida");
    cargaPartida = ValorUnico(opciones, "CargaPartida");
    dibujaCadaFrame = opciones.Existe("DibujaCadaFrame") && !opciones.Existe("NoDraw");
    const struct {
        const char* nombre;
        std::string* valor;
    } ficheros[] = {{"Ordenes", &ordenes},
                    {"Pasos", &pasos},
                    {"Traza", &traza},
                    {"Informe", &informe},
                    {"TrazaMision", &trazaMision},
                    {"Entrada", &entrada},
                    {"Mensajes", &mensajes},
                    {"Estado", &estado},
                    {"Graba", &graba}};
    // Unlike the three above, a switch that is present with a blank value is an error here, while
    // an absent one is skipped.
    for (const auto& f : ficheros) {
        if (!opciones.Existe(f.nombre)) continue;
        *f.valor = ValorEntero(opciones, f.nombre);
        if (f.valor->empty()) {
            std::fprintf(stderr, "kstv2: -%s wants a file\n", f.nombre);
            return false;
        }
    }
    // The recording starts with the mission's load, which only "-Warp" asks for from the line.
    if (!graba.empty() && !opciones.Existe("Warp")) {
        std::fprintf(stderr, "kstv2: -Graba records a mission started with -Warp\n");
        return false;
    }
    // A recording plays back from its mission's start: a run that starts from a saved game would
    // play back another game.
    if (!graba.empty() && !cargaPartida.empty()) {
        std::fprintf(stderr, "kstv2: -Graba records from the mission's start, not from -CargaPartida\n");
        return false;
    }
    if (opciones.Existe("Camino")) {
        constexpr int kMax = 130;
        // The buffers are never resized after this, so the pointers taken from them stay valid
        // during the call.
        std::vector<std::vector<char>> buffers(kMax, std::vector<char>(128, 0));
        std::vector<char*> punteros(kMax);
        std::vector<int> tamanos(kMax, 128);
        for (int i = 0; i < kMax; ++i) punteros[size_t(i)] = buffers[size_t(i)].data();
        int palabras = 0;
        opciones.GetValores("Camino", palabras, kMax, punteros.data(), tamanos.data());
        // The loop stops at kMax even if the count returned is larger, as there are no buffers
        // beyond it.
        for (int i = 0; i < palabras && i < kMax; ++i) camino.emplace_back(punteros[size_t(i)]);
        if (camino.size() < 2) {
            std::fprintf(stderr, "kstv2: -Camino wants a token and at least one place\n");
            return false;
        }
    }
    if (opciones.Existe("Desincroniza")) {
        // A third buffer tells a value of more than two words.
        char tick[64] = {}, token[64] = {}, mas[8] = {};
        char* const buffers[] = {tick, token, mas};
        const int tamanos[] = {int(sizeof tick), int(sizeof token), int(sizeof mas)};
        int palabras = 0;
        opciones.GetValores("Desincroniza", palabras, 3, buffers, tamanos);
        int32_t n = -1;
        // The whole word must be a number: "12x" yields 12 but stops at the x and is refused. A
        // word with no digits or one too large sets ec, and "-5" fails the sign check.
        const auto [fin, ec] = std::from_chars(tick, tick + std::strlen(tick), n);
        if (palabras != 2 || ec != std::errc() || *fin != '\0' || n < 0 || !token[0]) {
            std::fprintf(stderr, "kstv2: -Desincroniza wants a tick from 0 up and a token\n");
            return false;
        }
        // The network start of the command line: a name with a session to host or join.
        if (!opciones.Existe("playername") || !(opciones.Existe("host") || opciones.Existe("ip"))) {
            std::fprintf(stderr, "kstv2: -Desincroniza runs only in a network game (-playername with -host or -ip)\n");
            return false;
        }
        // Stored only after both checks, so a refused switch leaves the tick at -1.
        desincronizaTick = n;
        desincronizaToken = token;
    }
    if (!opciones.Existe("Ticks")) return true;
    const std::string texto = ValorUnico(opciones, "Ticks");
    char* fin = nullptr;
    const long n = texto.empty() ? -1 : std::strtol(texto.c_str(), &fin, 10);
    // The empty test must come first, since fin is still null when strtol was not called. The
    // upper bound keeps the cast to int32_t exact: 2147483648 is refused where long has 64 bits.
    if (texto.empty() || *fin != '\0' || n < 0 || n > 0x7FFFFFFF) {
        std::fprintf(stderr, "kstv2: -Ticks wants a number of ticks from 0 up, not \"%s\"\n", texto.c_str());
        return false;
    }
    ticks = int32_t(n);
    return true;
}

// An empty result means there was nothing to widen: no pixels, a depth other than 16 bits, or a
// size of zero or less. GrabaCapturaBMP takes it as a failure.
std::vector<uint32_t> AmpliaPixels565(const GEDatosSuperficie& datos) {
    std::vector<uint32_t> salida;
    if (!datos.pixels || datos.bytesPorPixel != 2 || datos.ancho <= 0 || datos.alto <= 0) return salida;
    salida.resize(size_t(datos.ancho) * size_t(datos.alto));
    const uint8_t* base = static_cast<const uint8_t*>(datos.pixels);
    for (int32_t y = 0; y < datos.alto; ++y) {
        // Source rows are stepped by the pitch, which may exceed the width in bytes. The output
        // rows have no padding.
        const uint8_t* fila = base + ptrdiff_t(y) * datos.pitch;
        for (int32_t x = 0; x < datos.ancho; ++x) {
            // The pixel is put together from its bytes, low one first, so the result does not
            // depend on the alignment or byte order of the machine.
            const uint32_t v = uint32_t(fila[2 * x]) | (uint32_t(fila[2 * x + 1]) << 8);
            const uint32_t r5 = (v >> 11) & 0x1F, g6 = (v >> 5) & 0x3F, b5 = v & 0x1F;
            // Copying the top bits into the low ones makes the full range reach both ends: r5 = 31
            // gives 248 | 7 = 255, and r5 = 16 gives 128 | 4 = 132. A plain shift would stop at
            // 248.
            const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
            // Blue lands in the lowest byte and the top one stays zero: the source value 0xF800
            // becomes 0x00FF0000.
            salida[size_t(y) * size_t(datos.ancho) + size_t(x)] = b | (g << 8) | (r << 16);
        }
    }
    return salida;
}

bool GrabaCapturaBMP(const char* ruta, const GEDatosSuperficie& datos) {
    if (!ruta || !datos.pixels) return false;
    if (datos.bytesPorPixel != 2)
        return GrabaBMP(ruta, datos.pixels, nullptr, datos.ancho, datos.alto, datos.bytesPorPixel * 8, datos.pitch) ==
               1;
    const std::vector<uint32_t> pixels = AmpliaPixels565(datos);
    // The pitch is exactly four bytes a pixel because AmpliaPixels565 packs its rows.
    return !pixels.empty() && GrabaBMP(ruta, pixels.data(), nullptr, datos.ancho, datos.alto, 32, datos.ancho * 4) == 1;
}

// Clears the whole progress of a run, the wait for a first mission included, so
// SetEsperaPrimeraMision has to be called after this.
void EjecucionDesarrollo::Configura(const SwitchesDesarrollo& s) {
    s_ = s;
    capturaPendiente_ = !s.captura.empty();
    grabacionPendiente_ = !s.grabaPartida.empty();
    terminada_ = false;
    ticksGastados_ = false;
    juegoVisto_ = false;
    esperaPrimeraMision_ = misionVista_ = false;
    framesEspera_ = framesEsperaJuego_ = framesFinMision_ = framesVentanaQuieta_ = framesEntradaQuieta_ = 0;
    codigo_ = 0;
}

// A chain of gates passed in order: mission, ticks, game screen, other machines, picture, save.
// Captura and Graba are returned again on later frames until CapturaHecha or GrabacionHecha clears
// its flag, so the caller must report back or the run does not end.
EjecucionDesarrollo::Paso EjecucionDesarrollo::TrasUpdate(bool misionCargada, int32_t ticksPendientes,
                                                          bool vistasPreparadas, bool enJuego, bool otrosPorTerminar) {
    if (terminada_) return Paso::Fin;
    // Covers only the time before the first mission. Once one has been seen, a missing mission is
    // a failure with code 1.
    if (!misionCargada && esperaPrimeraMision_ && !misionVista_) return Paso::Sigue;
    misionVista_ = misionVista_ || misionCargada;
    if (!misionCargada) {
        // The load this run waited for failed (or there was none): nothing to tick.
        std::fprintf(stderr, "kstv2: -Ticks: no mission is running\n");
        codigo_ = 1;
        terminada_ = true;
        return Paso::Fin;
    }
    if (ticksPendientes > 0) return Paso::Sigue;
    juegoVisto_ = juegoVisto_ || enJuego;
    // Frames are counted only until the game screen has been seen once. Calls 1 to 20000 wait and
    // the next one goes on without it.
    if (!juegoVisto_ && ++framesEsperaJuego_ <= kFramesEsperaJuego) return Paso::Sigue;
    // This wait has no frame limit of its own.
    if (otrosPorTerminar) return Paso::Sigue;
    if (capturaPendiente_) {
        // The views are judged after a frame drawn for the picture: a run that drew nothing has
        // not prepared them yet.
        const bool dibujado = ticksGastados_;
        // Setting the flag makes IsDibujoPedido true, so the next frame is drawn. The old value
        // was taken first, so a run that had not set it yet gets its picture on the second call at
        // the earliest.
        ticksGastados_ = true;
        if (vistasPreparadas && dibujado) return Paso::Captura;
        // When the frames run out, the run gives up the picture but still goes on to the save,
        // ending with code 1.
        if (++framesEspera_ <= kFramesEsperaVistas) return Paso::Sigue;
        std::fprintf(stderr, "kstv2: -Captura: the views never became ready\n");
        capturaPendiente_ = false;
        codigo_ = 1;
    }
    ticksGastados_ = true;
    if (grabacionPendiente_) return Paso::Graba;
    terminada_ = true;
    return Paso::Fin;
}

// The first call only waits. If the ticks were not spent before, the second one marks them spent
// through TrasUpdate and the third can return Captura. The other machines are not waited for here.
EjecucionDesarrollo::Paso EjecucionDesarrollo::TrasFinMision(bool misionCargada) {
    if (terminada_) return Paso::Fin;
    // The frame that asked for the end screen has not drawn it yet.
    if (framesFinMision_ < 1) {
        framesFinMision_++;
        return Paso::Sigue;
    }
    // The end screen is what the picture shows: the game's views are not waited for.
    return TrasUpdate(misionCargada, 0, true, true);
}

// The conditions must hold on consecutive frames, as one that fails restarts the count. With the
// limit at 10, nine calls return false and the tenth true; the count then starts again.
bool EjecucionDesarrollo::IsVentanaQuieta(bool ventanaAbierta, bool entradaQuieta, int32_t ticksPendientes) {
    if (!IsActiva() || terminada_ || !ventanaAbierta || !entradaQuieta || ticksPendientes <= 0) {
        framesVentanaQuieta_ = 0;
        return false;
    }
    if (++framesVentanaQuieta_ < kFramesVentanaQuieta) return false;
    framesVentanaQuieta_ = 0;
    return true;
}

// Takes over from IsVentanaQuieta when no ticks are left; with ticks left it does not wait.
bool EjecucionDesarrollo::EsperaEntradaVentana(bool ventanaAbierta, bool entradaQuieta, int32_t ticksPendientes) {
    if (!IsActiva() || terminada_ || !ventanaAbierta || ticksPendientes > 0) {
        framesEntradaQuieta_ = 0;
        return false;
    }
    // The ticks are spent: the frames under the window are drawn for the picture to come.
    ticksGastados_ = true;
    if (!entradaQuieta) {
        framesEntradaQuieta_ = 0;
        return true;
    }
    // With a limit of 2 the first quiet frame still waits and the second does not. From then on
    // this line answers without counting further, until input or a closed window resets the count.
    if (framesEntradaQuieta_ >= kFramesEntradaQuieta) return false;
    return ++framesEntradaQuieta_ < kFramesEntradaQuieta;
}

// The flag is cleared on failure too, so a picture that cannot be written is not tried again and
// the save still takes place.
void EjecucionDesarrollo::CapturaHecha(bool ok) {
    capturaPendiente_ = false;
    if (!ok) {
        std::fprintf(stderr, "kstv2: -Captura: cannot write %s\n", s_.captura.c_str());
        codigo_ = 1;
    }
}

// A good save does not clear a code of 1 left by a failed picture.
void EjecucionDesarrollo::GrabacionHecha(bool ok) {
    grabacionPendiente_ = false;
    if (!ok) codigo_ = 1;
    terminada_ = true;
}
