// The input player.
#include "Sonido/ReproductorInput.h"

#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Sonido/FicherosGrabacion.h"
#include "Sonido/ServiciosInput.h"
#include "Sonido/GestorRaton.h"
#include "Sonido/GestorSonidosStream.h"
#include "utils/DocumentoMsb.h"
#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/NodoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"
#include "utils/TextoSinCaso.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Replays a recorded input file line by line. Empieza or EmpiezaDeStream resets the player and
// hands the stream to Arranca, which reads the header, applies the recorded configuration and
// takes in the first state. From then on each Update calls LeeFrame, which runs due script entries
// and passes lines to EjecutaLinea until one closes the frame. Key and button states are kept for
// the getters, while events leave through the virtual hooks. Termina closes the files and puts the
// earlier configuration back.
ReproductorInput* g_ReproductorInput = nullptr;

namespace {

// Reads up to "n" whole numbers that fit 32 bits after the tag; the count read, or -1 when a
// number is there but does not fit or is followed by garbage.
int LeeNumeros(const char* texto, int32_t* valores, int n) {
    int leidos = 0;
    const char* p = texto;
    while (leidos < n) {
        while (*p == ' ' || *p == '\t') ++p;
        if (!*p) break;
        char* fin = nullptr;
        // strtoll sets errno only on failure, so an old value has to be cleared first.
        errno = 0;
        long long v = std::strtoll(p, &fin, 10);
        if (fin == p || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return -1;
        // A number must end at a blank or at the end of the text: with n = 3, "12 -3" stores two
        // values and returns 2, while "12x" returns -1. Values stored before a failure stay in the
        // array.
        if (*fin && *fin != ' ' && *fin != '\t') return -1;
        valores[leidos++] = int32_t(v);
        p = fin;
    }
    return leidos;
}

// The rest of a line after its four-character tag.
const char* Resto(const char* linea) { return std::strlen(linea) > 4 ? linea + 4 : ""; }

// A name after the tag and, past it, the rest of the line.
bool LeeNombre(const char* linea, char* nombre, size_t tamano, const char*& resto) {
    const char* p = Resto(linea);
    while (*p == ' ' || *p == '\t') ++p;
    size_t n = std::strcspn(p, " \t");
    // A name needs at least one character and must leave room for the terminator.
    if (n == 0 || n >= tamano) return false;
    std::memcpy(nombre, p, n);
    nombre[n] = 0;
    resto = p + n;
    return true;
}

// The position in the table is the returned type, so its order must match the enum in
// EntradaGuion.
int32_t TipoGuion(const char* tipo) {
    static const char* const kTipos[] = {"BITMAP", "WAVE", "ACT_TECLAS", "DEACT_TECLAS"};
    for (int32_t i = 0; i < 4; ++i)
        if (IgualTextoSinCaso(tipo, kTipos[i])) return i;
    return EntradaGuion::OTRO;
}

} // namespace

ReproductorInput::ReproductorInput() = default;

// Termina calls none of the virtual hooks, which at this point would no longer reach a derived
// class.
ReproductorInput::~ReproductorInput() { Termina(); }

// Drops the script, the library and the pending line. The picture pointer was obtained from the
// library, so it is cleared along with it.
void ReproductorInput::Libera() {
    prefijoCapturas_.clear();
    libreria_.reset();
    imagen_ = nullptr;
    imagenVisible_ = false;
    guion_.clear();
    siguienteGuion_ = 0;
    hayLineaPendiente_ = false;
    lineaPendiente_.clear();
}

// Termina runs first because it still needs the old files and configuration. The player then
// counts as finished until Arranca has read a header. The capture switch and its sequence are left
// as they were.
void ReproductorInput::Reinicia(bool conLog) {
    Termina();
    terminado_ = true;
    esperaFrames_ = 0;
    tecladoBits_ = 0;
    botonesBits_ = 0;
    numFrame_ = 0;
    framesTerminado_ = 0;
    conLog_ = conLog;
    punteroDentro_ = false;
    punteroX_ = punteroY_ = 0;
    lineasDesarrollo_.clear();
}

int ReproductorInput::Empieza(const char* fichero, const char* prefijoCapturas, bool conLog, bool talCual) {
    // Comes before the name is checked, so even a call that fails ends the previous playback.
    Reinicia(conLog);
    imagenVisible_ = false;
    guion_.clear();
    siguienteGuion_ = 0;
    hayLineaPendiente_ = false;

    std::string programa;
    // The second branch checks the bare name and then builds the path; the comma expression only
    // makes the assignment count as true.
    bool nombreValido = talCual ? RutaGrabacion(fichero, "recording", programa)
                                : NombreGrabacionSeguro(fichero, "recording") &&
                                      (programa = std::string(kDirSalidaGrabacion) + fichero, true);
    if (!nombreValido) return 1;
    if (programa.size() > 259) programa.resize(259);
    Fichero* f = GestorFicheros::OpenDisco(RutaCompletaGrabacion(programa).c_str(), 0);
    // Has to follow Reinicia, which empties the script. Arranca keeps the entries when it
    // succeeds, and Libera drops them on failure.
    CargaRolling(programa.c_str());
    if (!f) {
        Libera();
        return 1;
    }
    return Arranca(f, prefijoCapturas, true);
}

// No script is loaded on this route; a caller that wants one calls CargaRolling afterwards, since
// the reset here would empty it.
int ReproductorInput::EmpiezaDeStream(Fichero* fichero, const char* prefijoCapturas, bool conLog, bool conLibreria) {
    Reinicia(conLog);
    Libera();
    if (!fichero) return 1;
    return Arranca(fichero, prefijoCapturas, conLibreria);
}

int ReproductorInput::Arranca(Fichero* f, const char* prefijoCapturas, bool conLibreria) {
    fichero_ = f;
    CabeceraGrabacion anterior;
    // Saved before the recording's own configuration is applied, so that Termina or a failed start
    // can restore it.
    if (ServiciosInput* sv = GetServiciosInput()) sv->GetConfigVideo(anterior);
    configAnterior_ = anterior;
    cabecera_ = CabeceraGrabacion();
    bool ok = LeeCabeceraGrabacion(*fichero_, cabecera_);
    if (!ok) std::fprintf(stderr, "kstv2: the recording has no readable header\n");
    if (ok) {
        // Must precede LeeEstadoInicial, which may set the flag again when the recording ends or
        // has a bad number there.
        terminado_ = false;
        prefijoCapturas_ = prefijoCapturas ? prefijoCapturas : "";
        numCaptura_ = 0;
        LeeEstadoInicial();
        if (ServiciosInput* sv = GetServiciosInput()) sv->SetConfigVideo(cabecera_);
        if (conLog_) log_ = GestorFicheros::OpenDisco(RutaCompletaGrabacion("OUTPUT\\DebugInfo.Ply").c_str(), 1);
        if (conLibreria) {
            libreria_ = std::make_unique<GELibreriaGrafica>();
            // A library that fails to load cancels the whole start; with conLibreria off, ok stays
            // true and pictures are simply not found.
            ok = libreria_->Carga(kLibreriaRolling) == 0;
            if (ok)
                libreria_->CalculaPaletas(FormatoRGB565);
            else
                std::fprintf(stderr, "kstv2: %s cannot be loaded: no playback\n", kLibreriaRolling);
        }
        if (ok) {
            abierto_ = true;
            return 0;
        }
        // The video mode and switches in force before come back.
        if (ServiciosInput* sv = GetServiciosInput()) sv->SetConfigVideo(configAnterior_);
    }
    // abierto_ was never set on this path, so Termina would not close these files; they are closed
    // here, including a stream handed over by the caller.
    if (fichero_) CloseFichero(fichero_);
    if (log_) CloseFichero(log_);
    fichero_ = nullptr;
    log_ = nullptr;
    terminado_ = true;
    Libera();
    return 1;
}

void ReproductorInput::LeeEstadoInicial() {
    // The first frame group's state line comes after lines that may precede it (button state,
    // frame numbers, marks); it is read by its tag, so a first group of several frames keeps them.
    char linea[kLineaCabecera];
    for (;;) {
        // An empty line counts as the end of the recording, just like a failed read.
        if (!LeeLineaAcotada(*fichero_, linea, sizeof linea) || !linea[0]) {
            terminado_ = true;
            return;
        }
        bool estado = std::strncmp(linea, "STKB", 4) == 0 || std::strncmp(linea, "WAIT", 4) == 0;
        bool previa = std::strncmp(linea, "SMOB", 4) == 0 || std::strncmp(linea, "####", 4) == 0 ||
                      std::strncmp(linea, "MAUS", 4) == 0 || std::strncmp(linea, "****", 4) == 0;
        bool desarrollo = false;
        // The tag must be followed by a space or the end of the line, so a longer word with the
        // same first four letters does not match.
        for (const char* tag : kTagsLineasDesarrollo)
            desarrollo = desarrollo || (std::strncmp(linea, tag, 4) == 0 && (linea[4] == ' ' || !linea[4]));
        if (desarrollo) {
            lineasDesarrollo_.emplace_back(linea);
            continue;
        }
        if (estado || previa) {
            EjecutaLinea(linea);
            // A state line completes the initial state. The other test catches a preceding line
            // whose number could not be read.
            if (estado || terminado_) return;
            continue;
        }
        // Anything else belongs to the first frame.
        lineaPendiente_ = linea;
        hayLineaPendiente_ = true;
        return;
    }
}

void ReproductorInput::CargaRolling(const char* nombre) {
    guion_.clear();
    siguienteGuion_ = 0;
    if (!nombre || !g_ParserMsb) return;
    std::string script = nombre;
    size_t n = script.size();
    // The script shares the recording's name: "A.ROL" looks for "A.CSA", in any letter case.
    // Another extension is left alone.
    if (n >= 4 && IgualTextoSinCaso(script.c_str() + n - 4, ".ROL")) script.replace(n - 4, 4, ".CSA");
    size_t barra = script.find_last_of('\\');
    // A folder in the name is replaced by the output folder; a name without a backslash is used as
    // it is.
    if (barra != std::string::npos) script = std::string(kDirSalidaGrabacion) + script.substr(barra + 1);
    if (!NombreGrabacionSeguro(script.c_str(), "rolling script")) return;
    // A negative size means that the file is absent, which leaves the script empty without trying
    // to parse it.
    if (g_GestorFicheros && g_GestorFicheros->GetTamano(script.c_str()) < 0) return;
    DocumentoMsb* doc = g_ParserMsb->LoadFichero(script.c_str(), nullptr);
    if (!doc) return;
    const NodoMsb* raiz = doc->GetRaiz();
    for (int32_t i = 0; raiz && i < raiz->GetNumElementos(); ++i) {
        const NodoMsb* e = raiz->GetElemento(i);
        if (!e) break;
        int32_t defecto = 0;
        EntradaGuion g;
        g.vuelta = e->GetIntTagEx("VUELTAPROG", &defecto, 0);
        // An entry without its tick ends the script.
        if (defecto) break;
        g.tiempo = e->GetIntTag("TIEMPO", 0);
        g.x = e->GetIntTag("X", 0);
        g.y = e->GetIntTag("Y", 0);
        char texto[257];
        e->GetCadenaTag("NOMBRE", texto, sizeof texto, "");
        g.nombre = texto;
        e->GetCadenaTag("TIPO", texto, sizeof texto, "");
        g.tipo = TipoGuion(texto);
        guion_.push_back(std::move(g));
    }
    // The entries hold their own copies of the texts, so the document can go once the loop is
    // over.
    g_ParserMsb->FreeDocumento(doc);
}

// Can be called repeatedly: once abierto_ is false only Libera runs, and the configuration is not
// restored a second time.
void ReproductorInput::Termina() {
    if (!abierto_) {
        Libera();
        return;
    }
    if (fichero_) CloseFichero(fichero_);
    fichero_ = nullptr;
    if (ServiciosInput* sv = GetServiciosInput()) sv->SetConfigVideo(configAnterior_);
    if (log_) CloseFichero(log_);
    log_ = nullptr;
    Libera();
    abierto_ = false;
}

void ReproductorInput::Update() {
    if (!abierto_) return;
    numFrame_++;
    if (log_ && !terminado_) {
        char linea[64];
        std::snprintf(linea, sizeof linea, "------------------------ %" PRId32 "\r\n", numFrame_);
        log_->Write(linea, int32_t(std::strlen(linea)));
    }
    if (terminado_) {
        // Frames keep being counted after the end, for GetFramesTerminado; the counter stops at
        // its maximum instead of overflowing.
        if (framesTerminado_ < INT32_MAX) framesTerminado_++;
        return;
    }
    LeeFrame();
}

void ReproductorInput::LeeFrame() {
    for (;;) {
        // Runs on each pass of the loop, so a frame made of several lines can start several due
        // script entries, and a waiting frame still gets one step.
        PasoGuion();
        // Waiting frames read nothing and keep the last key state. "WAIT 3 5" holds state 5 for
        // three frames: the one that read it and the two counted down here.
        if (esperaFrames_ > 0) {
            esperaFrames_--;
            return;
        }
        if (terminado_ || !fichero_) return;
        char linea[kLineaCuerpo];
        // The line that LeeEstadoInicial read too far goes first, ahead of the stream.
        if (hayLineaPendiente_) {
            std::snprintf(linea, sizeof linea, "%s", lineaPendiente_.c_str());
            hayLineaPendiente_ = false;
        } else if (!LeeLineaAcotada(*fichero_, linea, sizeof linea)) {
            linea[0] = 0;
        }
        if (!linea[0]) {
            terminado_ = true;
            return;
        }
        if (EjecutaLinea(linea)) return;
    }
}

// Returns true for the lines that close a frame (STKB and WAIT), for malformed lines that end the
// recording and for unknown tags. The rest return false, so LeeFrame goes on within the same
// frame.
bool ReproductorInput::EjecutaLinea(const char* linea) {
    int32_t v[4] = {};
    auto numeros = [&](int n) {
        if (LeeNumeros(Resto(linea), v, n) == n) return true;
        // A number that cannot be read ends the recording.
        terminado_ = true;
        return false;
    };
    if (std::strncmp(linea, "STKB", 4) == 0) {
        // The bits are stored as a signed number, so a state with the top bit set has to be
        // written as a negative: -1 becomes 0xFFFFFFFF. The unsigned form would not fit and would
        // end the recording.
        if (numeros(1)) tecladoBits_ = uint32_t(v[0]);
        return true;
    }
    if (std::strncmp(linea, "WAIT", 4) == 0) {
        if (!numeros(2)) return true;
        // A wait covers at least the current frame, so a count below 1 is treated as a damaged
        // recording.
        if (v[0] < 1) {
            terminado_ = true;
            return true;
        }
        tecladoBits_ = uint32_t(v[1]);
        esperaFrames_ = v[0] - 1;
        return true;
    }
    if (std::strncmp(linea, "SMOB", 4) == 0) {
        if (!numeros(1)) return true;
        // Buttons change without closing the frame; the key state line does that.
        botonesBits_ = uint32_t(v[0]);
        return false;
    }
    if (uint32_t tipo = TipoEventoGrabado(linea); tipo != 0 && std::strlen(linea) >= 4) {
        // The wheel carries its delta as a fourth number; older files have none.
        int leidos = LeeNumeros(Resto(linea), v, 4);
        bool ok = tipo == EVT_RUEDA ? leidos == 3 || leidos == 4 : leidos == 3;
        if (!ok) {
            terminado_ = true;
            return true;
        }
        EventoInput e;
        e.tipo = tipo;
        e.a = v[0];
        e.b = v[1];
        e.modificadores = uint32_t(v[2]);
        // v starts at zero, so a wheel line with three numbers gives a delta of 0.
        e.c = tipo == EVT_RUEDA ? v[3] : 0;
        // The range test relies on the pointer event types being consecutive, from
        // EVT_RATON_MOVIDO to EVT_RUEDA. Entrega uses the same test.
        if (tipo >= EVT_RATON_MOVIDO && tipo <= EVT_RUEDA) {
            punteroDentro_ = true;
            punteroX_ = e.a;
            punteroY_ = e.b;
        }
        Entrega(e);
        return false;
    }
    if (std::strncmp(linea, "CHAN", 4) == 0) {
        ActivaVentana();
        return false;
    }
    if (std::strncmp(linea, "MOUT", 4) == 0) {
        // The last coordinates remain; only the flag that GetPuntero returns says that they no
        // longer apply.
        punteroDentro_ = false;
        DesactivaVentana();
        return false;
    }
    if (std::strncmp(linea, "GEMO", 4) == 0) {
        if (!numeros(3)) return true;
        Movimiento(v[0], v[1], v[2]);
        return false;
    }
    if (std::strncmp(linea, "####", 4) == 0 || std::strncmp(linea, "MAUS", 4) == 0 ||
        std::strncmp(linea, "****", 4) == 0)
        return false;
    if (std::strncmp(linea, "GRAF", 4) == 0) {
        char nombre[kLineaCuerpo];
        const char* resto = nullptr;
        // A malformed picture line ends the recording, whereas a well-formed one with a rejected
        // name is merely skipped. Sound lines are more lenient: a missing name is skipped too.
        if (!LeeNombre(linea, nombre, sizeof nombre, resto) || LeeNumeros(resto, v, 3) != 3) {
            terminado_ = true;
            return true;
        }
        if (NombreGrabacionSeguro(nombre, "rolling picture")) MuestraImagen(nombre, v[0], v[1], v[2]);
        return false;
    }
    if (std::strncmp(linea, "WAVS", 4) == 0) {
        char nombre[kLineaCuerpo];
        const char* resto = nullptr;
        if (LeeNombre(linea, nombre, sizeof nombre, resto) && NombreGrabacionSeguro(nombre, "rolling sound"))
            PlaySonido(nombre);
        return false;
    }
    // An unknown tag closes the frame without any other effect.
    return true;
}

void ReproductorInput::MuestraImagen(const char* nombre, int32_t x, int32_t y, int32_t frames) {
    GEBitmap* b = libreria_ ? libreria_->GetBitmap(nombre) : nullptr;
    // When the picture is not found, the one already on show keeps its place and its remaining
    // time.
    if (!b) return;
    imagen_ = b;
    imagenX_ = x;
    imagenY_ = y;
    framesImagen_ = frames;
    imagenVisible_ = true;
}

// Looks only at the next entry, in file order. An entry due at tick 500 therefore holds back a
// later one due at 100 until 500 is reached, and while no mission runs nothing advances.
void ReproductorInput::PasoGuion() {
    int32_t vuelta = 0;
    if (siguienteGuion_ >= GetNumGuion() || !VueltaMision(vuelta)) return;
    const EntradaGuion& g = guion_[size_t(siguienteGuion_)];
    if (g.vuelta > vuelta) return;
    // Moves on before acting, so an entry with a rejected name or a type not handled below cannot
    // block the script.
    siguienteGuion_++;
    switch (g.tipo) {
        case EntradaGuion::BITMAP:
            if (NombreGrabacionSeguro(g.nombre.c_str(), "rolling picture"))
                MuestraImagen(g.nombre.c_str(), g.x, g.y, g.tiempo);
            break;
        case EntradaGuion::WAVE:
            if (NombreGrabacionSeguro(g.nombre.c_str(), "rolling sound")) PlaySonido(g.nombre.c_str());
            break;
        default: break;
    }
}

void ReproductorInput::EscribeLinea(const char* texto) {
    // Nothing is written once the playback has finished, even though the log stays open until
    // Termina.
    if (log_ && texto && !terminado_) log_->Write(texto, int32_t(std::strlen(texto)));
}

void ReproductorInput::DrawRolling(GEAreaDibujo& area) {
    if (imagenVisible_ && imagen_) {
        area.DrawBitmap(imagenX_, imagenY_, imagen_);
        // Counts draws, not Update calls. A count of 3 shows the picture three times; 0 or less
        // still shows it once, because the test comes after drawing.
        framesImagen_--;
        if (framesImagen_ < 1) imagenVisible_ = false;
    }
    if (g_Opciones && g_Opciones->infoVueltaProgramaEnRolling)
        area.PrintfSistema(0, 0, area.GetColor(255, 255, 255), 0, "VueltaRolling: %d", int(numFrame_));
}

namespace {

// The sequences looked at before the last one is taken whatever is on disk.
constexpr int32_t kMaxSecuenciasCapturas = 9999;

// Sequence 1, frame 12 gives "RD010012.BMP" after the prefix. The widths are minimums, so frame
// 10000 takes five digits instead of being cut.
std::string NombreCaptura(const std::string& prefijo, int32_t secuencia, int32_t frame) {
    char nombre[32];
    std::snprintf(nombre, sizeof nombre, "RD%02d%04d.BMP", int(secuencia), int(frame));
    return prefijo + nombre;
}

} // namespace

void ReproductorInput::ActivaCapturas(bool activas) {
    capturas_ = activas;
    numCaptura_ = 0;
    secuenciaCapturas_ = 1;
    // Only frame 0 of each sequence is looked up, under the prefix in force now, so the call
    // belongs after the start that sets the prefix. Without a file manager the sequence stays at
    // 1.
    while (secuenciaCapturas_ < kMaxSecuenciasCapturas && g_GestorFicheros &&
           g_GestorFicheros->GetAtributos(NombreCaptura(prefijoCapturas_, secuenciaCapturas_, 0).c_str()) !=
               ATRIBUTOS_NO_EXISTE)
        ++secuenciaCapturas_;
}

std::string ReproductorInput::SiguienteNombreCaptura() {
    const std::string nombre = NombreCaptura(prefijoCapturas_, secuenciaCapturas_, numCaptura_);
    // At the maximum the number stops moving, and further calls return the same name.
    if (numCaptura_ < INT32_MAX) ++numCaptura_;
    return nombre;
}

void ReproductorInput::Entrega(const EventoInput& evento) {
    ServiciosInput* sv = GetServiciosInput();
    if (!sv) return;
    sv->OnEventoInput(evento);
    // Pointer events also move the game's cursor to the recorded place, after the event itself has
    // been delivered.
    if (evento.tipo >= EVT_RATON_MOVIDO && evento.tipo <= EVT_RUEDA) sv->MueveCursorJuego(evento.a, evento.b);
}

void ReproductorInput::ActivaVentana() {
    if (ServiciosInput* sv = GetServiciosInput()) sv->OnActivaVentana();
}

void ReproductorInput::DesactivaVentana() {
    if (ServiciosInput* sv = GetServiciosInput()) sv->OnDesactivaVentana();
}

void ReproductorInput::Movimiento(int32_t dx, int32_t dy, int32_t rueda) {
    if (g_GestorRaton) g_GestorRaton->SetMovimiento(dx, dy, rueda);
}

void ReproductorInput::PlaySonido(const char* nombre) {
    // Uses the game music volume, or full volume when there are no options; the 0 passed as flags
    // means no looping.
    float volumen = g_Opciones ? g_Opciones->volMusicaJuego : 1.0f;
    if (g_GestorSonidosStream) g_GestorSonidosStream->Play(nombre, 0, volumen, 0);
}

bool ReproductorInput::VueltaMision(int32_t& vuelta) const {
    ServiciosInput* sv = GetServiciosInput();
    // Without input services the answer is the same as without a mission, so PasoGuion waits.
    return sv && sv->GetVueltaMision(vuelta);
}
