// The WAV and SONIDOS.LIS writers and the demo's generated sounds.
#include "ConstructorDatos/EscritorSonidos.h"

#include "ConstructorDatos/Ordenes.h"
#include "utils/LectorBytes.h"

#include <cmath>
#include <cstdio>
#include <utility>

std::vector<uint8_t> EscribeWAV(const DatosWAV& wav) {
    EscritorBytes w;
    w.EscribeBytes("RIFF", 4);
    w.EscribeUint32(0); // patched below
    w.EscribeBytes("WAVE", 4);
    const int32_t bloque = wav.canales * (wav.bits / 8);
    w.EscribeBytes("fmt ", 4);
    w.EscribeUint32(uint32_t(wav.tamanoFmt));
    w.EscribeUint16(1);
    w.EscribeUint16(uint16_t(wav.canales));
    w.EscribeUint32(uint32_t(wav.frecuencia));
    w.EscribeUint32(uint32_t(wav.frecuencia * bloque));
    w.EscribeUint16(uint16_t(bloque));
    w.EscribeUint16(uint16_t(wav.bits));
    if (wav.tamanoFmt > 16) w.EscribeCeros(size_t(wav.tamanoFmt - 16));
    w.EscribeBytes("data", 4);
    w.EscribeUint32(uint32_t(wav.muestras.size()));
    w.EscribeBytes(wav.muestras.data(), wav.muestras.size());
    if (wav.muestras.size() & 1) w.EscribeUint8(0);
    if (wav.loopInicio >= 0) {
        w.EscribeBytes("smpl", 4);
        w.EscribeUint32(36 + 24);
        const uint32_t cabecera[9] = {0, 0, uint32_t(1000000000 / wav.frecuencia), 60, 0, 0, 0, 1, 0};
        for (uint32_t v : cabecera) w.EscribeUint32(v);
        const uint32_t bucle[6] = {0, 0, uint32_t(wav.loopInicio), uint32_t(wav.loopFin), 0, 0};
        for (uint32_t v : bucle) w.EscribeUint32(v);
    }
    w.ParcheaUint32(4, uint32_t(w.Tamano() - 8));
    return w.Datos();
}

std::vector<uint8_t> GeneraTono(int32_t bits, int32_t canales, int32_t frecuencia, double hz, int32_t frames,
                                double amplitud) {
    std::vector<uint8_t> m;
    const double kPi = 3.14159265358979323846;
    for (int32_t i = 0; i < frames; i++) {
        double s = amplitud * std::sin(2.0 * kPi * hz * i / frecuencia);
        for (int32_t c = 0; c < canales; c++) {
            if (bits == 8) {
                m.push_back(uint8_t(128 + std::lround(s * 127.0)));
            } else {
                uint16_t v = uint16_t(int16_t(std::lround(s * 32767.0)));
                m.push_back(uint8_t(v & 0xFF));
                m.push_back(uint8_t(v >> 8));
            }
        }
    }
    return m;
}

std::string TextoSonidosLis(const std::vector<EntradaSonidosLis>& entradas) {
    std::string t;
    for (const EntradaSonidosLis& e : entradas) {
        t += "* " + e.clave;
        for (const std::string& n : e.nombres) t += " " + n;
        t += "\r\n";
    }
    return t;
}

namespace {

// A burst of noise falling away: the same bytes on every run.
std::vector<uint8_t> GeneraDisparo(int32_t frames, uint32_t semilla) {
    std::vector<uint8_t> m;
    for (int32_t i = 0; i < frames; i++) {
        semilla = semilla * 1664525u + 1013904223u;
        double ruido = double(int32_t(semilla >> 16) - 32768) / 32768.0;
        double envolvente = std::exp(-6.0 * i / frames);
        uint16_t v = uint16_t(int16_t(std::lround(ruido * envolvente * 28000.0)));
        m.push_back(uint8_t(v & 0xFF));
        m.push_back(uint8_t(v >> 8));
    }
    return m;
}

bool Escribe(const std::string& carpeta, const char* nombre, const DatosWAV& wav) {
    std::vector<uint8_t> d = EscribeWAV(wav);
    return EscribeFicheroDatos(carpeta + nombre, d.data(), d.size());
}

int OrdenSonidos(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos sonidos DIR\n");
        return 2;
    }
    return EscribeSonidosDemo(argv[0]);
}

const bool g_orden =
    RegistraOrdenDatos({"sonidos", "DIR: writes SONIDOS.LIS and the demo sounds below DIR", OrdenSonidos});
const bool g_paso = RegistraPasoDemo({"sounds", 50, EscribeSonidosDemo});

} // namespace

int EscribeSonidosDemo(const std::string& dir) {
    const std::string carpeta = dir + "/DATA/SONIDOS/";
    // Besides the menu's sounds: the storm, doors, the keys every mission preloads and those every
    // pedestrian's motor preloads (shots, impacts, splashes and landings share the demo's few
    // recordings).
    std::vector<EntradaSonidosLis> entradas = {{"CLIC", {"CLIC"}},
                                               {"PIST", {"PISTOLA1", "PISTOLA2.WAV"}},
                                               {"ALRM", {"ALARMA"}},
                                               {"MUS1", {"MUSICA1"}},
                                               {"LLV1", {"LLUVIA"}},
                                               {"RIOS", {"LLUVIA"}},
                                               {"TRN1", {"TRUENO1"}},
                                               {"TRN2", {"TRUENO2"}},
                                               {"TRN3", {"TRUENO1", "TRUENO2"}},
                                               {"PUCA", {"PUERTA"}},
                                               {"PUCL", {"PUERTA"}},
                                               {"PING", {"CLIC"}},
                                               {"DMEL", {"PISTOLA1"}},
                                               {"DMET", {"PISTOLA2"}},
                                               {"DTNK", {"TRUENO1"}},
                                               {"EXB1", {"TRUENO2"}},
                                               {"EXB2", {"TRUENO2"}},
                                               {"DRFL", {"PISTOLA2"}},
                                               {"DRFS", {"PISTOLA1"}},
                                               {"EXGR", {"TRUENO1"}},
                                               {"ARPN", {"CLIC"}},
                                               {"DMEP", {"PISTOLA1"}},
                                               {"RS2E", {"PISTOLA2"}},
                                               {"PIS2", {"PISTOLA1"}},
                                               {"ROSA", {"CLIC"}},
                                               {"ABPT", {"PUERTA"}},
                                               {"CEPU", {"PUERTA"}},
                                               {"PTZO", {"PUERTA"}},
                                               {"SCHZ", {"PISTOLA2"}},
                                               // Engines: start, idle, moving and stop of the jeep
                                               // (WL), the lorry (CA) and the tank (TK); the jeep's
                                               // skid, the turret and gun, the inflatable boat.
                                               {"WLAR", {"MOTOR_ARRANQUE"}},
                                               {"WLPD", {"MOTOR_RALENTI"}},
                                               {"WLMO", {"MOTOR_MARCHA"}},
                                               {"WLPN", {"MOTOR_PARADA"}},
                                               {"DWIL", {"DERRAPE"}},
                                               {"CAAR", {"MOTOR_ARRANQUE"}},
                                               {"CAPD", {"MOTOR_RALENTI"}},
                                               {"CAMO", {"MOTOR_MARCHA"}},
                                               {"CAPN", {"MOTOR_PARADA"}},
                                               {"TKAR", {"MOTOR_ARRANQUE"}},
                                               {"TKPD", {"TANQUE_RALENTI"}},
                                               {"TKMO", {"TANQUE_MARCHA"}},
                                               {"TKPN", {"MOTOR_PARADA"}},
                                               {"TORR", {"TORRETA"}},
                                               {"MEC1", {"TORRETA"}},
                                               {"INFL", {"HINCHAR"}},
                                               {"DINF", {"HINCHAR"}},
                                               {"PCHA", {"PINCHAZO"}},
                                               // The motor boat's engine.
                                               {"LMAR", {"MOTOR_ARRANQUE"}},
                                               {"LMPD", {"MOTOR_RALENTI"}},
                                               {"LMMO", {"MOTOR_MARCHA"}},
                                               {"LMPN", {"MOTOR_PARADA"}},
                                               {"EXVE", {"TRUENO2"}},
                                               {"ZAMB", {"PUERTA"}},
                                               {"REMR", {"CLIC"}},
                                               // The pedestrian's splash, landings and diving bubbles.
                                               {"SAHI", {"PUERTA"}},
                                               {"NDR4", {"PUERTA"}},
                                               {"BUZ1", {"CLIC"}},
                                               {"BUZ3", {"CLIC"}},
                                               // The squad member's fall, which its unit preloads.
                                               {"CCAE", {"PUERTA"}},
                                               // The knife's stab, which its action preloads.
                                               {"CUCH", {"CLIC"}},
                                               // A ringing telephone's loop.
                                               {"RING", {"TIMBRE"}},
                                               // The decoy's and the wind-up dummy's loops, and the
                                               // leg-hold trap shutting.
                                               {"DECO", {"TIMBRE"}},
                                               {"RATA", {"TIMBRE"}},
                                               {"CEPO", {"PUERTA"}}};
    // Footsteps: four per ground kind.
    for (const char* pasos : {"PAT", "PAH", "PSF", "PAZ", "PAM", "PAN", "PSM", "PMR", "PAA", "PAG"})
        for (char n = '1'; n <= '4'; n++) entradas.push_back({std::string(pasos) + n, {"CLIC"}});
    // The soldiers' voices: the alarm shout and the lines they say.
    for (const char* voz :
         {"ALAR", "AL01", "AL02", "AL03", "AL04", "AL05", "AL06", "AL07", "AL08", "AL09", "AL10", "AL15"})
        entradas.push_back({voz, {"PUERTA"}});
    // The same lines in the Japanese-voiced soldiers' set.
    for (const char* voz :
         {"JPAL", "JP01", "JP02", "JP03", "JP04", "JP05", "JP06", "JP07", "JP08", "JP09", "JP10", "JP15"})
        entradas.push_back({voz, {"PUERTA"}});
    // The hurt and dying voices, screams, drownings and the animals' cries.
    for (const char* voz :
         {"HERI", "MUE1", "AL11", "AL14", "JP11", "JP14", "BUJ1", "BUJ2", "BUJ3", "BUJ4", "BUJ5", "BUJ6", "MPL1",
          "MPL2", "MPL3", "MPL4", "MPJ1", "MPJ2", "MPJ3", "MORS", "PNGN", "PER1", "PER2", "ELF1", "ELF2", "ELF3"})
        entradas.push_back({voz, {"PUERTA"}});
    // The dying man's moans and the parrot's calls (at rest, scared, dying).
    for (const char* voz : {"MOD1", "MOQU", "MOD2", "LORO", "LOAS", "LOMU"}) entradas.push_back({voz, {"PUERTA"}});
    // A placed bomb's ticking.
    entradas.push_back({"TCTC", {"CLIC"}});
    // The inventory window: a button, the portraits and closing, a pick-up, a refusal, a drop.
    for (const char* clave : {"BOTO", "MOCH", "ENGN", "DEEN", "SOLL"}) entradas.push_back({clave, {"CLIC"}});
    // The scripted plane's engine start and its flight loop, and the roar its flight plays once (a
    // kind that plays once a run, so that it leaves no time in a saved game).
    entradas.push_back({"AVAR", {"MOTOR_ARRANQUE"}});
    entradas.push_back({"AVVO", {"MOTOR_MARCHA"}});
    entradas.push_back({"MOTO", {"MOTOR_MARCHA"}});
    // The escape aircraft's propeller start (its engine plays the motor boat's idle loop).
    entradas.push_back({"ARRH", {"MOTOR_ARRANQUE"}});
    if (!EscribeFicheroDatos(carpeta + "SONIDOS.LIS", TextoSonidosLis(entradas))) return 1;

    DatosWAV clic;
    clic.frecuencia = 11025;
    clic.bits = 8;
    clic.muestras = GeneraTono(8, 1, 11025, 1800.0, 550, 0.6);
    DatosWAV pistola1;
    pistola1.muestras = GeneraDisparo(4410, 12345u);
    DatosWAV pistola2;
    pistola2.muestras = GeneraDisparo(5512, 54321u);
    // A siren: an attack, then a loop of whole periods of its tone.
    DatosWAV alarma;
    alarma.muestras = GeneraTono(16, 1, 22050, 882.0, 22050, 0.5);
    alarma.loopInicio = 2205;
    alarma.loopFin = 22049;
    // The music stream: four seconds of a slow arpeggio in stereo, looping after the first.
    DatosWAV musica;
    musica.canales = 2;
    const double notas[] = {220.0, 275.0, 330.0, 440.0};
    for (double hz : notas) {
        std::vector<uint8_t> n = GeneraTono(16, 2, 22050, hz, 22050, 0.3);
        musica.muestras.insert(musica.muestras.end(), n.begin(), n.end());
    }
    musica.loopInicio = 22050;
    musica.loopFin = 4 * 22050 - 1;
    bool ok = Escribe(carpeta, "CLIC.WAV", clic) && Escribe(carpeta, "PISTOLA1.WAV", pistola1) &&
              Escribe(carpeta, "PISTOLA2.WAV", pistola2) && Escribe(carpeta, "ALARMA.WAV", alarma) &&
              Escribe(carpeta, "MUSICA1.WAV", musica) && Escribe(carpeta, "M_DEFECT.WAV", musica);
    // The menus' music, the mission-end streams and the credits' music.
    ok = ok && Escribe(carpeta, "M_MENU.WAV", musica) && Escribe(carpeta, "M_EXITO.WAV", musica) &&
         Escribe(carpeta, "M_FRACA.WAV", musica) && Escribe(carpeta, "M_CREDIT.WAV", musica);
    // Thunder: long bursts; rain: a loop of noise; a door: a short low knock.
    DatosWAV trueno1;
    trueno1.muestras = GeneraDisparo(33075, 777u);
    DatosWAV trueno2;
    trueno2.muestras = GeneraDisparo(44100, 999u);
    DatosWAV lluvia;
    lluvia.muestras = GeneraDisparo(22050, 4242u);
    for (size_t i = 0; i < lluvia.muestras.size(); i += 2) {
        int16_t v = int16_t(uint16_t(lluvia.muestras[i] | (lluvia.muestras[i + 1] << 8)));
        v = int16_t(v / 8 + int16_t(int32_t(i * 2654435761u >> 20) % 2000 - 1000));
        lluvia.muestras[i] = uint8_t(uint16_t(v) & 0xFF);
        lluvia.muestras[i + 1] = uint8_t(uint16_t(v) >> 8);
    }
    lluvia.loopInicio = 0;
    lluvia.loopFin = 22049;
    DatosWAV puerta;
    puerta.frecuencia = 11025;
    puerta.bits = 8;
    puerta.muestras = GeneraTono(8, 1, 11025, 120.0, 2205, 0.7);
    // A telephone: the ring, a loop of a high tone; the conversation a short low hum; the harbour
    // radio's messages short tones, one pitch per phase and user.
    DatosWAV timbre;
    timbre.frecuencia = 11025;
    timbre.bits = 8;
    timbre.muestras = GeneraTono(8, 1, 11025, 1225.0, 5512, 0.4);
    timbre.loopInicio = 0;
    timbre.loopFin = 5511;
    DatosWAV conversacion = puerta;
    conversacion.muestras = GeneraTono(8, 1, 11025, 245.0, 11025, 0.3);
    ok = ok && Escribe(carpeta, "TIMBRE.WAV", timbre) && Escribe(carpeta, "CONVTELE.WAV", conversacion);
    const std::pair<const char*, double> radio[] = {
        {"RAD_INI1.WAV", 330.0}, {"RAD_INI2.WAV", 370.0}, {"RAD_SMI1.WAV", 415.0}, {"RAD_COD1.WAV", 440.0},
        {"RAD_SMI2.WAV", 495.0}, {"RAD_ESP1.WAV", 550.0}, {"RAD_INV1.WAV", 660.0}};
    for (const auto& [nombre, hz] : radio) {
        DatosWAV m = puerta;
        m.muestras = GeneraTono(8, 1, 11025, hz, 5512, 0.4);
        ok = ok && Escribe(carpeta + "RADIO/", nombre, m);
    }
    ok = ok && Escribe(carpeta, "TRUENO1.WAV", trueno1) && Escribe(carpeta, "TRUENO2.WAV", trueno2) &&
         Escribe(carpeta, "LLUVIA.WAV", lluvia) && Escribe(carpeta, "PUERTA.WAV", puerta);
    // Engines: loops of whole periods of a low tone (an idle and a higher running one), a rising start
    // and a falling stop; the skid a loop of noise; the boat's air a short hiss.
    auto bucle = [](double hz, int32_t frames) {
        DatosWAV w;
        w.bits = 8;
        w.frecuencia = 11025;
        w.muestras = GeneraTono(8, 1, 11025, hz, frames, 0.5);
        w.loopInicio = 0;
        w.loopFin = frames - 1;
        return w;
    };
    auto barrido = [](double desde, double hasta, int32_t frames) {
        DatosWAV w;
        w.bits = 8;
        w.frecuencia = 11025;
        const double kPi = 3.14159265358979323846;
        double fase = 0;
        for (int32_t i = 0; i < frames; i++) {
            fase += 2.0 * kPi * (desde + (hasta - desde) * i / frames) / 11025;
            w.muestras.push_back(uint8_t(128 + std::lround(0.5 * std::sin(fase) * 127.0)));
        }
        return w;
    };
    DatosWAV derrape;
    derrape.muestras = GeneraDisparo(5512, 2468u);
    derrape.loopInicio = 0;
    derrape.loopFin = 5511;
    DatosWAV pinchazo;
    pinchazo.muestras = GeneraDisparo(2756, 1357u);
    // 11025 frames of 75 Hz, 90 Hz and 45 Hz hold whole periods.
    ok = ok && Escribe(carpeta, "MOTOR_RALENTI.WAV", bucle(75.0, 11025)) &&
         Escribe(carpeta, "MOTOR_MARCHA.WAV", bucle(90.0, 11025)) &&
         Escribe(carpeta, "TANQUE_RALENTI.WAV", bucle(45.0, 11025)) &&
         Escribe(carpeta, "TANQUE_MARCHA.WAV", bucle(63.0, 11025)) &&
         Escribe(carpeta, "TORRETA.WAV", bucle(315.0, 11025)) &&
         Escribe(carpeta, "MOTOR_ARRANQUE.WAV", barrido(40.0, 75.0, 8820)) &&
         Escribe(carpeta, "MOTOR_PARADA.WAV", barrido(75.0, 30.0, 8820)) &&
         Escribe(carpeta, "HINCHAR.WAV", barrido(900.0, 1400.0, 5512)) && Escribe(carpeta, "DERRAPE.WAV", derrape) &&
         Escribe(carpeta, "PINCHAZO.WAV", pinchazo);
    return ok && EscribeRespuestasDemo(carpeta + "ESA/") == 0 ? 0 : 1;
}

int EscribeRespuestasDemo(const std::string& carpeta) {
    // Two squad members answer: short rising or falling tones stand for their voices.
    const std::string texto = "[ .COMANDO [ .SELECCION [ .NORMAL [ .SIMPLE ( ( COM_SEL1.WAV COM_SEL2.WAV ) "
                              "( COM_SEL3.WAV ) ) .MULTIPLE ( ( COM_GRP1.WAV ) ) ] ]\n"
                              "  .MOVIMIENTO [ .NORMAL [ .SIMPLE ( ( COM_MOV1.WAV ) ) ] "
                              ".PRECAVIDO [ .SIMPLE ( ( COM_MOV2.WAV ) ) ] ] ]\n"
                              ".FRANCOTIRADOR [ .SELECCION [ .NORMAL [ .SIMPLE ( ( FRA_SEL1.WAV ) ) ] ] ] ]\n";
    if (!EscribeFicheroDatos(carpeta + "ESA.MSB", texto)) return 1;
    const struct {
        const char* nombre;
        double hz;
    } voces[] = {{"COM_SEL1.WAV", 330.0}, {"COM_SEL2.WAV", 370.0}, {"COM_SEL3.WAV", 415.0}, {"COM_GRP1.WAV", 294.0},
                 {"COM_MOV1.WAV", 440.0}, {"COM_MOV2.WAV", 494.0}, {"FRA_SEL1.WAV", 196.0}};
    for (const auto& v : voces) {
        DatosWAV w;
        w.frecuencia = 11025;
        w.bits = 8;
        w.muestras = GeneraTono(8, 1, 11025, v.hz, 5512, 0.4);
        if (!Escribe(carpeta, v.nombre, w)) return 1;
    }
    return 0;
}
