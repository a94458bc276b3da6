// The input recorder.
#include "Sonido/GrabadorInput.h"

#include "Sonido/ServiciosInput.h"

#include "Sonido/FicherosGrabacion.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/MensajePantalla.h"
#include "utils/Utilidades.h"
#include "utils/TablaCadenas.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Turns key and button states, input events and mouse movement into a text recording. Equal key
// states of consecutive frames are counted in racha_ and come out as one line when the state
// changes or when an event, button or mark line must follow. A frame therefore gives its state to
// GrabaFrame before its events, which close the run that ends in that frame. GrabaSav writes a
// copy and a state file, and Continua reads them back in the same order of lines.
GrabadorInput* g_GrabadorInput = nullptr;

namespace {

// Both lookups use this table, so each tag has to be distinct in its first four characters. The
// buttons number left 1, right 2, middle 3.
const struct {
    uint32_t tipo;
    const char* tag;
} kTags[] = {
    {EVT_TECLA_ABAJO, "KYDN"}, {EVT_TECLA_ARRIBA, "KYUP"}, {EVT_CARACTER, "CHAR"},   {EVT_RATON_MOVIDO, "MMOV"},
    {EVT_IZQ_ABAJO, "BOT1"},   {EVT_MEDIO_ABAJO, "BOT3"},  {EVT_DCHO_ABAJO, "BOT2"}, {EVT_IZQ_ARRIBA, "B1RE"},
    {EVT_DCHO_ARRIBA, "B2RE"}, {EVT_MEDIO_ARRIBA, "B3RE"}, {EVT_IZQ_DOBLE, "B1DC"},  {EVT_MEDIO_DOBLE, "B3DC"},
    {EVT_DCHO_DOBLE, "B2DC"},  {EVT_RUEDA, "MWHE"},
};

constexpr const char* kLogGrabacion = "OUTPUT\\DebugInfo.Rec";
constexpr const char* kLogGuardado = "OUTPUT\\DebugInfo.Sav";

// Callers pass program paths, completed here. By their use below, mode 0 reads, 1 begins a new
// file and 2 goes on with an existing one.
FicheroDisco* AbreDisco(const std::string& programa, int modo) {
    return GestorFicheros::OpenDisco(RutaCompletaGrabacion(programa).c_str(), modo);
}

void CopiaTexto(char* destino, size_t tamano, const char* origen) {
    std::snprintf(destino, tamano, "%s", origen ? origen : "");
}

void ConfigActual(CabeceraGrabacion& c) {
    if (ServiciosInput* sv = GetServiciosInput()) sv->GetConfigVideo(c);
}

} // namespace

const char* TagEventoGrabado(uint32_t tipo) {
    for (const auto& t : kTags)
        if (t.tipo == tipo) return t.tag;
    return nullptr;
}

// Only four characters are compared, so tag may be the start of a whole line such as "KYDN 65 0
// 0"; a shorter text finds nothing.
uint32_t TipoEventoGrabado(const char* tag) {
    for (const auto& t : kTags)
        if (std::strncmp(t.tag, tag, 4) == 0) return t.tipo;
    return 0;
}

// Closes the files without writing a pending run; Termina writes it and has to come first.
GrabadorInput::~GrabadorInput() { CierraFicheros(); }

void GrabadorInput::Escribe(const char* formato, ...) {
    if (!fichero_) return;
    char linea[600];
    va_list args;
    va_start(args, formato);
    int n = std::vsnprintf(linea, sizeof linea, formato, args);
    va_end(args);
    // vsnprintf returns the length the whole text needs, which can exceed the buffer, so the
    // length is measured again: of 700 characters 599 go out, without the CR LF.
    if (n > 0) fichero_->Write(linea, int32_t(std::strlen(linea)));
}

void GrabadorInput::EscribeCabecera(const CabeceraGrabacion& c) {
    Escribe("%s\r\n", c.directorio);
    Escribe("%s\r\n", c.mision);
    Escribe("%" PRId32 " %" PRId32 "\r\n", c.anchoVideo, c.altoVideo);
    Escribe("%d %d %d %d %d\r\n", c.interruptores[0], c.interruptores[1], c.interruptores[2], c.interruptores[3],
            c.interruptores[4]);
    Escribe("%d %d\r\n", c.margen, c.terminal);
}

void GrabadorInput::CierraFicheros() {
    if (fichero_) CloseFichero(fichero_);
    if (log_) CloseFichero(log_);
    fichero_ = nullptr;
    log_ = nullptr;
}

int GrabadorInput::Empieza(const char* directorio, const char* mision, const char* fichero, bool margen, bool terminal,
                           bool conLog) {
    Termina();
    conLog_ = conLog;
    numFrame_ = 0;
    racha_ = 0;
    // Nothing is pending before the first frame: a first frame that opens with a button or mark
    // line must not write a state line for the time before the recording.
    estadoPendiente_ = false;
    botonesEscritos_ = 0;
    marcaUsuario_ = false;
    std::string programa;
    if (!RutaGrabacion(fichero, "recording", programa)) return 1;
    ruta_ = programa;
    if (g_GestorFicheros) g_GestorFicheros->SetAtributos(programa.c_str());
    fichero_ = AbreDisco(programa, 1);
    if (!fichero_) {
        std::fprintf(stderr, "kstv2: the recording %s cannot be created\n", programa.c_str());
        return 1;
    }
    if (conLog_) log_ = AbreDisco(kLogGrabacion, 1);
    cabecera_ = CabeceraGrabacion();
    CopiaTexto(cabecera_.directorio, sizeof cabecera_.directorio, directorio);
    CopiaTexto(cabecera_.mision, sizeof cabecera_.mision, mision);
    ConfigActual(cabecera_);
    // Set after ConfigActual, so that the arguments decide these two whatever the services filled
    // in.
    cabecera_.margen = margen;
    cabecera_.terminal = terminal;
    EscribeCabecera(cabecera_);
    for (const std::string& l : lineasDesarrollo_) Escribe("%s\r\n", l.c_str());
    cabeceraContinua_ = cabecera_;
    abierto_ = true;
    return 0;
}

// Counts frames with equal key bits and writes a run only when it ends. With states 5, 5, 5, 0 the
// first three calls raise racha_ to 3; the fourth writes "WAIT 3 5" and starts a run of one frame
// for 0. A run of one frame comes out as STKB. While racha_ is 0 a change writes nothing, so a
// value left in tecladoRacha_ by an earlier run is not recorded.
void GrabadorInput::GrabaFrame(uint32_t teclado, uint32_t botones) {
    if (!abierto_) return;
    numFrame_++;
    if (log_) {
        char linea[64];
        std::snprintf(linea, sizeof linea, "------------------------ %" PRId32 "\r\n", numFrame_);
        log_->Write(linea, int32_t(std::strlen(linea)));
    }
    // This line does not close the run, so it can stand before the WAIT line of frames that came
    // earlier.
    if (numFrame_ % 10 == 0) Escribe("#### %" PRId32 "\r\n", numFrame_);
    if (marcaUsuario_) {
        CierraRacha();
        marcaUsuario_ = false;
        Escribe("MAUS MARCA_PARA_EL_USUARIO---------------\r\n");
    }
    if (botones != botonesEscritos_) {
        // tecladoFrame_ still holds the previous frame's keys here, so the run closed ends before
        // this frame and the SMOB line belongs to the new one.
        CierraRacha();
        botonesEscritos_ = botones;
        Escribe("SMOB %" PRIu32 "\r\n", botones);
    }
    tecladoFrame_ = teclado;
    estadoPendiente_ = true;
    if (teclado == tecladoRacha_) {
        racha_++;
        return;
    }
    if (racha_ > 1)
        Escribe("WAIT %" PRId32 " %" PRIu32 " \r\n", racha_, tecladoRacha_);
    else if (racha_ == 1)
        Escribe("STKB %" PRIu32 " \r\n", tecladoRacha_);
    racha_ = 1;
    tecladoRacha_ = teclado;
}

// Writes the run up to and including the last frame given, so that the line that follows falls in
// that frame. Clearing estadoPendiente_ keeps a second event of the same frame from writing the
// state again. With racha_ at 0 the next frame begins a new run even if its keys are equal: three
// equal frames with an event in the second give "WAIT 2", the event, and a run of one.
void GrabadorInput::CierraRacha() {
    if (racha_ >= 2)
        Escribe("WAIT %" PRId32 " %" PRIu32 "\r\n", racha_, tecladoFrame_);
    else if (estadoPendiente_)
        Escribe("STKB %" PRIu32 "\r\n", tecladoFrame_);
    racha_ = 0;
    estadoPendiente_ = false;
}

void GrabadorInput::CierraRachaFinal() {
    if (racha_ >= 2) {
        Escribe("WAIT %" PRId32 " %" PRIu32 " \r\n", racha_, tecladoRacha_);
        racha_ = 0;
        estadoPendiente_ = false;
    } else {
        CierraRacha();
    }
}

void GrabadorInput::GrabaEvento(const EventoInput& e) {
    if (!abierto_) return;
    // A code without a tag still closes the run, though it writes no line of its own.
    CierraRacha();
    const char* tag = TagEventoGrabado(e.tipo);
    if (!tag) return;
    bool tecla = e.tipo == EVT_TECLA_ABAJO || e.tipo == EVT_TECLA_ARRIBA || e.tipo == EVT_CARACTER;
    // For keys only the low byte of b is written, 0x1E0001 as 1 for example;
    // MapeadorInput::TeclaDeEvento tests that same byte.
    int32_t b = tecla ? int32_t(uint32_t(e.b) & 0xFF) : e.b;
    if (e.tipo == EVT_RUEDA)
        // The wheel's delta goes as a fourth number, so the replay turns the same way.
        Escribe("%s %" PRId32 " %" PRId32 " %" PRIu32 " %" PRId32 "\r\n", tag, e.a, b, e.modificadores, e.c);
    else
        Escribe("%s %" PRId32 " %" PRId32 " %" PRIu32 "\r\n", tag, e.a, b, e.modificadores);
}

void GrabadorInput::GrabaCaptura() {
    if (!abierto_) return;
    CierraRacha();
    Escribe("CHAN\r\n");
}

void GrabadorInput::GrabaRatonFuera() {
    if (!abierto_) return;
    CierraRacha();
    Escribe("MOUT\r\n");
}

void GrabadorInput::GrabaMovimiento(int32_t dx, int32_t dy, int32_t rueda) {
    if (!abierto_) return;
    CierraRacha();
    Escribe("GEMO %" PRId32 " %" PRId32 " %" PRId32 "\r\n", dx, dy, rueda);
}

void GrabadorInput::EscribeLinea(const char* texto) {
    if (log_ && texto) log_->Write(texto, int32_t(std::strlen(texto)));
}

void GrabadorInput::Termina() {
    if (!abierto_) return;
    CierraRachaFinal();
    CierraFicheros();
    abierto_ = false;
}

int GrabadorInput::GrabaSav(const char* copia, const char* estado, bool terminal, bool margen) {
    if (!abierto_) return 1;
    if (!NombreGrabacionSeguro(copia, "recording copy") || !NombreGrabacionSeguro(estado, "recording state")) return 1;
    // The run is written and the file closed before copying, so the copy ends with a whole run.
    // With racha_ at 0 the recording and a later Continua both begin a new one.
    CierraRachaFinal();
    if (fichero_) CloseFichero(fichero_);
    fichero_ = nullptr;
    std::string programaCopia = std::string(kDirSalidaGrabacion) + copia;
    bool ok = CopiaFicheroGrabacion(RutaCompletaGrabacion(ruta_), RutaCompletaGrabacion(programaCopia));
    fichero_ = AbreDisco(ruta_, 2);
    if (conLog_) {
        if (log_) CloseFichero(log_);
        log_ = nullptr;
        // The copy stands left of && so that it is made even when the first one failed.
        ok = CopiaFicheroGrabacion(RutaCompletaGrabacion(kLogGrabacion), RutaCompletaGrabacion(kLogGuardado)) && ok;
        log_ = AbreDisco(kLogGrabacion, 2);
    }
    std::string programaEstado = std::string(kDirSalidaGrabacion) + estado;
    FicheroDisco* f = AbreDisco(programaEstado, 1);
    if (f) {
        int32_t x = 0, y = 0;
        GetPosCursor(x, y);
        CabeceraGrabacion c = cabecera_;
        ConfigActual(c);
        c.margen = margen;
        c.terminal = terminal;
        // Escribe writes to fichero_, so the state file takes its place for these lines and the
        // recording is put back before f is closed. Continua reads them in this order: path,
        // cursor, frame, log flag, header.
        FicheroDisco* grabacion = fichero_;
        fichero_ = f;
        Escribe("%s\r\n", ruta_.c_str());
        Escribe("%" PRId32 " %" PRId32 "\r\n", x, y);
        Escribe("%" PRId32 "\r\n", numFrame_);
        Escribe("%d\r\n", conLog_ ? 1 : 0);
        EscribeCabecera(c);
        fichero_ = grabacion;
        CloseFichero(f);
    }
    // The recording itself goes on; only the checkpoint to come back to is missing.
    if (ok && f) return 0;
    std::fprintf(stderr, "kstv2: the recording checkpoint %s / %s cannot be written; the recording goes on\n",
                 programaCopia.c_str(), programaEstado.c_str());
    MuestraAviso("%s", FormatoAviso("NPCG", "No se puede escribir el punto de control de la grabaci\xF3n"));
    return 1;
}

namespace {

// One number of a line: false when the line holds no number there.
bool LeeEntero(const char* linea, long& valor) {
    char* fin = nullptr;
    valor = std::strtol(linea, &fin, 10);
    return fin != linea;
}

// The second number is read from where the first ended: in "640 480" that is " 480", whose blank
// strtol skips. With one number the result is false, though a is already set.
bool LeeDos(const char* linea, long& a, long& b) {
    char* fin = nullptr;
    a = std::strtol(linea, &fin, 10);
    if (fin == linea) return false;
    const char* resto = fin;
    b = std::strtol(resto, &fin, 10);
    return fin != resto;
}

// Reads the lines in the order of EscribeCabecera; a change in one needs the same in the other. On
// false, c may be partly filled.
bool LeeCabecera(Fichero& f, CabeceraGrabacion& c) {
    char linea[255];
    long v[5] = {};
    if (!LeeLineaAcotada(f, c.directorio, sizeof c.directorio)) return false;
    if (!LeeLineaAcotada(f, c.mision, sizeof c.mision)) return false;
    if (!LeeLineaAcotada(f, linea, sizeof linea) || !LeeDos(linea, v[0], v[1])) return false;
    c.anchoVideo = int32_t(v[0]);
    c.altoVideo = int32_t(v[1]);
    if (!LeeLineaAcotada(f, linea, sizeof linea)) return false;
    if (std::sscanf(linea, "%ld %ld %ld %ld %ld", &v[0], &v[1], &v[2], &v[3], &v[4]) != 5) return false;
    for (int i = 0; i < 5; ++i) c.interruptores[i] = v[i] != 0;
    if (!LeeLineaAcotada(f, linea, sizeof linea) || !LeeDos(linea, v[0], v[1])) return false;
    c.margen = v[0] != 0;
    c.terminal = v[1] != 0;
    return true;
}

} // namespace

bool LeeCabeceraGrabacion(Fichero& f, CabeceraGrabacion& c) { return LeeCabecera(f, c); }

int GrabadorInput::Continua(const char* copia, const char* estado) {
    Termina();
    racha_ = 0;
    estadoPendiente_ = false;
    botonesEscritos_ = 0;
    marcaUsuario_ = false;
    if (!NombreGrabacionSeguro(copia, "recording copy") || !NombreGrabacionSeguro(estado, "recording state")) return 1;
    FicheroDisco* f = AbreDisco(std::string(kDirSalidaGrabacion) + estado, 0);
    if (!f) return 1;
    char ruta[260];
    char linea[255];
    long x = 0, y = 0, frame = 0, log = 0;
    CabeceraGrabacion c;
    // The && chain reads the lines in the order GrabaSav wrote them and stops at the first that
    // fails. The range of frame is checked because it is narrowed to int32_t below.
    bool ok = LeeLineaAcotada(*f, ruta, sizeof ruta) && LeeLineaAcotada(*f, linea, sizeof linea) &&
              LeeDos(linea, x, y) && LeeLineaAcotada(*f, linea, sizeof linea) && LeeEntero(linea, frame) &&
              frame >= 0 && frame <= INT32_MAX && LeeLineaAcotada(*f, linea, sizeof linea) && LeeEntero(linea, log) &&
              LeeCabecera(*f, c);
    CloseFichero(f);
    std::string programa;
    if (!ok || !RutaGrabacion(ruta, "recording", programa)) return 1;
    ruta_ = programa;
    SetPosCursor(int32_t(x), int32_t(y));
    numFrame_ = int32_t(frame);
    conLog_ = log != 0;
    cabeceraContinua_ = c;
    cabecera_ = c;
    if (ServiciosInput* sv = GetServiciosInput()) sv->SetConfigVideo(c);
    // The copy has to be in place before the file is opened with mode 2, so that new lines follow
    // the checkpoint's. If it fails, abierto_ stays false, but ruta_, the frame number and the
    // cursor have already changed.
    if (!CopiaFicheroGrabacion(RutaCompletaGrabacion(std::string(kDirSalidaGrabacion) + copia),
                               RutaCompletaGrabacion(ruta_)))
        return 1;
    fichero_ = AbreDisco(ruta_, 2);
    if (!fichero_) return 1;
    if (conLog_) {
        CopiaFicheroGrabacion(RutaCompletaGrabacion(kLogGuardado), RutaCompletaGrabacion(kLogGrabacion));
        log_ = AbreDisco(kLogGrabacion, 2);
    }
    abierto_ = true;
    return 0;
}
