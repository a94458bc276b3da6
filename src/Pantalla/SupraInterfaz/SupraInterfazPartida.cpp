// The saved game: one "SAVT" block holding the game screen's header, the module byte, the world,
// the interface, the viewers with the drama manager, the music and the 3D sequences, written to a
// temporary file that replaces the target only when every part was made.
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "Juego/Mision/AjustesMision.h"
#include "Juego/Mision/GrabacionSencilla.h"
#include "Juego/Mision/Mision.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Sonidos/GestorMusica.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/SonidosPasos.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/ServiciosEscenaJuego.h"
#include "Plataforma/Rutas.h"
#include "utils/EscrituraSegura.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"
#include "utils/MensajePantalla.h"
#include "utils/MotivosAviso.h"
#include "utils/Opciones.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"
#include "utils/VariablesTipadas.h"
#include "utils/TablaCadenas.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The limit counts the terminator, as the length word in SerializaTexto does, so the longest text
// a load accepts has 4095 characters.
constexpr int32_t kMaxTextoPartida = 4096;

// The global parameter or the typed variable of that name.
bool UsaGrabacionSencilla() {
    // Either switch is enough, and a null parameter table simply leaves the decision to the
    // variable. SavePartida and LoadPartida each ask again when called, so the setting at that
    // moment picks the format. LoadPartida does not look into the file to choose between its two
    // readers.
    return (g_ParametrosGlobales && g_ParametrosGlobales->GetParametroInt("GRABACARGASENCILLO", 0) != 0) ||
           GetVariableBool("GRABACARGASENCILLO");
}

// Why a save's file was not written: a missing folder by name, otherwise the writer's reason.
std::string MotivoNoGrabada(const char* fichero, const std::string& motivoEscritura) {
    const std::string ruta = fichero;
    const size_t barra = ruta.find_last_of("/\\");
    // For "partidas/uno.sav" the last separator is at 8 and the folder is "partidas". A bare
    // "uno.sav" and a root file "/uno.sav" both give an empty folder, which skips the directory
    // test and leaves the writer's reason as the answer.
    const std::string carpeta = barra == std::string::npos || barra == 0 ? std::string() : ruta.substr(0, barra);
    if (!carpeta.empty() && !PlataformaEsDirectorio(carpeta)) return "the folder " + carpeta + " does not exist";
    return motivoEscritura;
}

// The simple save's view of the game screen: the mission reload and the main viewer's camera.
class EnlaceSencillo : public EnlaceGrabacionSencilla {
public:
    // Holds a plain reference, so the link must not outlive the screen. SavePartida and
    // LoadPartida make it as a local for the length of one call.
    explicit EnlaceSencillo(SupraInterfaz& s) : supra(s) {}
    bool IsNombreMisionValido(const char* texto) override { return ::IsNombreMisionValido(texto); }
    int LoadMision(const char* directorio, const char* nombre) override { return supra.LoadMision(directorio, nombre); }
    // Writes four integers and three floats, 28 bytes in all, in the same order in which SetCamara
    // reads them; the two must change together. Without a main viewer the record is empty, which
    // SetCamara takes as too short and ignores.
    std::vector<uint8_t> GetCamara() override {
        const GestorVisores* g = supra.GetGestorVisores();
        const Visor* v = g ? g->GetVisorPrincipal() : nullptr;
        if (!v) return {};
        EstadoCamaraVisor e;
        v->GetEstadoCamara(e);
        EscritorBytes w;
        w.EscribeInt32(e.escenario);
        w.EscribeInt32(e.puntoVista);
        w.EscribeInt32(e.inclinacion);
        w.EscribeInt32(e.giro);
        w.EscribeFloat(e.zoom);
        w.EscribeFloat(e.origenX);
        w.EscribeFloat(e.origenY);
        return std::move(w.Datos());
    }
    void SetCamara(const uint8_t* datos, size_t n) override {
        GestorVisores* g = supra.GetGestorVisores();
        Visor* v = g ? g->GetVisorPrincipal() : nullptr;
        if (!v) return;
        LectorBytes r(datos, n);
        EstadoCamaraVisor e;
        // The fields go into a local state, and the viewer is touched only after all seven were
        // read. A record that ends early therefore leaves the camera as it was instead of half
        // changed.
        if (!r.LeeInt32(e.escenario) || !r.LeeInt32(e.puntoVista) || !r.LeeInt32(e.inclinacion) ||
            !r.LeeInt32(e.giro) || !r.LeeFloat(e.zoom) || !r.LeeFloat(e.origenX) || !r.LeeFloat(e.origenY))
            return;
        // A camera that is not a number is left to the mission's own.
        if (!std::isfinite(e.zoom) || e.zoom <= 0.0f || !std::isfinite(e.origenX) || !std::isfinite(e.origenY)) return;
        // Reached only with finite origins and a zoom above zero, so a stored zoom of 0 or a NaN
        // cannot get into the viewer's state.
        v->SetEstadoCamara(e);
    }
    // Paired with TerminaGrabacion, which undoes the two steps in reverse: here the cursor is
    // hidden before the progress display starts, there the display ends before the cursor returns.
    // Both do nothing when the screen services are absent.
    void EmpiezaGrabacion() override {
        if (ServiciosPantalla* s = GetServiciosPantalla()) {
            s->MuestraCursorJuego(false);
            s->EmpiezaProgresoGrabacion();
        }
    }
    void TerminaGrabacion() override {
        if (ServiciosPantalla* s = GetServiciosPantalla()) {
            s->TerminaProgresoGrabacion();
            s->MuestraCursorJuego(true);
        }
    }

private:
    SupraInterfaz& supra;
};

// A save that was not made is told on standard error and the notice line; 1 for the caller.
int AvisaPartidaNoGrabada(const char* fichero, const char* motivo) {
    // Standard error gets the raw reason, while the notice line gets it through MotivoAviso. Both
    // strings are printed with %s and must not be null, which is why SavePartida passes "" when it
    // has no file name.
    std::fprintf(stderr, "Cannot save the game to %s: %s\n", fichero, motivo);
    MuestraAviso(FormatoAviso("NGPA", "No se puede grabar la partida en %s: %s"), fichero, MotivoAviso(motivo).c_str());
    return 1;
}

// A saved path is taken only as a name inside DATA\: no "..", no drive, not rooted.
bool IsRutaDatosValida(const char* r) {
    // An empty path is accepted because the header's fields may be unset. Subfolders pass, as in
    // "TEXTOS\A.TXT", but ".." is refused anywhere in the text, so even a name such as "a..b"
    // fails. The buffer must be terminated; SerializaNombre260 sees to that on load.
    if (!r[0]) return true;
    return !std::strstr(r, "..") && !std::strchr(r, ':') && r[0] != '\\' && r[0] != '/';
}

// Presence word, then the length with its terminator and the bytes; a null text is word 0.
void SerializaTexto(int grabar, std::string& t, StreamGrabacion* s) {
    // When saving, the word tells whether there is text; when loading, the 0 set here is replaced
    // by the stored word. "abc" is saved as word 1, length 4, then the three letters and a zero.
    // An empty text is word 0 and nothing else, and on load it clears the string.
    uint32_t presente = grabar && !t.empty() ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (!presente || s->HayError()) {
        if (!grabar) t.clear();
        return;
    }
    int32_t l = int32_t(t.size()) + 1;
    s->SerializaInt32(grabar, l);
    if (s->HayError()) return;
    // The length is checked before the buffer is made, so a damaged value can neither ask for a
    // huge allocation nor read past the end of the block. The lower bound of 1 also keeps b.back()
    // valid below.
    if (!grabar && (l < 1 || l > kMaxTextoPartida || l > s->GetRestante())) {
        s->MarcaError("text length out of range");
        return;
    }
    std::vector<char> b(size_t(l), 0);
    if (grabar) std::memcpy(b.data(), t.c_str(), size_t(l));
    s->Serializa(grabar, b.data(), l);
    if (!grabar) {
        // The last byte is forced to zero because the file may not hold one there, and the
        // assignment below reads up to the first zero.
        b.back() = 0;
        t = b.data();
    }
}

// A fixed name buffer as it lies: zero-padded when saved, terminated when loaded.
void SerializaNombre260(int grabar, char (&n)[260], StreamGrabacion* s) {
    // Saving copies just the text into a zeroed buffer, so whatever lies behind the terminator in
    // the member does not reach the file. At most 259 characters are taken, which leaves the last
    // byte zero.
    char b[260] = {};
    if (grabar) std::memcpy(b, n, std::strlen(n) < 259 ? std::strlen(n) : 259);
    s->Serializa(grabar, b, 260);
    if (!grabar) {
        // The stored 260 bytes may have no terminator; without this one, the string calls made
        // later on the name would run past the array.
        b[259] = 0;
        std::memcpy(n, b, 260);
    }
}

// The same calls save and load, so their order is the file layout. Moving one or inserting a field
// shifts everything that follows in the header.
void SerializaCamara(int grabar, RegistroCamara& c, StreamGrabacion* s) {
    s->SerializaInt32(grabar, c.escenario);
    s->SerializaFloat(grabar, c.x);
    s->SerializaFloat(grabar, c.y);
    s->SerializaFloat(grabar, c.z);
    s->SerializaInt32(grabar, c.camara);
    s->SerializaFloat(grabar, c.inclinacion);
    s->SerializaFloat(grabar, c.angulo);
}

// The world part: its initialised flag, then the world's own saved game. A load runs over the world
// the mission file has just made.
int SerializaPartidaMundo(int grabar, StreamGrabacion* s) {
    // On load this first value is overwritten by the stored flag. A stored 0 ends the part with
    // success and leaves the present world alone; a stored 1 needs a world already made by
    // LoadMision, since the saved state is laid over it.
    uint8_t ini = g_Mundo ? 1 : 0;
    s->SerializaUint8(grabar, ini);
    if (s->HayError()) return 1;
    if (!ini) return 0;
    if (!g_Mundo) {
        s->MarcaError("saved world without a running world");
        return 1;
    }
    // The condition groups as (r || error) ? 1 : 0, so a failure told by the world's return value
    // and one left in the stream both come back as 1.
    const int r = grabar ? g_Mundo->SerializaPartida(1, s) : g_Mundo->CargaPartidaConContexto(nullptr, 0, s);
    return r || s->HayError() ? 1 : 0;
}

// The mission's score counts the saved games restored.
void CuentaCarga() {
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->CuentaPartidaCargada();
}

// A 32-bit word as it lies in a part: little-endian.
std::array<uint8_t, 4> Palabra(uint32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

// The tagged parts after the fixed ones, each its tag, a 32-bit length and that many bytes:
// "APLZ", the world's waiting polygon changes, "ANIM", the animators' start bits, "MEZC", their
// models' blends, "EMAN", the animators' effect emitters, "RESA", the highlight groups' re-test requests, "EVMU", the
// world's records of coming explosions, "AGUA", the water's ripples, "PART", the particles,
// "RAFA", the projectiles' bursts, "CLIM", the rain and snow with the splashes, "IDCH", the number
// the next decorative effect takes, "QUEM", the explosions' scorch marks, "CHOQ", the motors'
// collision stamp, "UNIC", the one-shot sounds' handle count, "CARA", the items panel's faces, "CSEL", the selected
// character's face, "TICK", the world's tick count, "PASO", the footstep generator, "FRAC", once
// the mission failed, its failure, and while a developer walk runs "CAMI".
void EscribeParte(StreamGrabacion& w, const char* etiqueta, const uint8_t* datos, uint32_t n) {
    // The stream's call takes a writable pointer because it also loads, hence this copy of the tag
    // and the const_cast below. The tag must have at least four characters; its terminator is not
    // written. Tag and length make the 8 bytes that LeePartesFinales expects in front of each
    // part.
    char t[4];
    std::memcpy(t, etiqueta, 4);
    w.Serializa(1, t, 4);
    w.SerializaUint32(1, n);
    if (n) w.Serializa(1, const_cast<uint8_t*>(datos), int32_t(n));
}

// Each variable-length part is first built in a stream of its own, because its length has to be
// written before its bytes. A failure there is copied into the main stream, so that SavePartida
// can report the part's own reason. The reader picks parts by tag but applies them as they come,
// so the order written here is also the order in which state is restored.
int GrabaPartesFinales(StreamGrabacion& w, SupraInterfaz& pantalla, GestorInterfaz* interfaz,
                       ServiciosEscenaJuego& escenas) {
    // Without a world none of these parts is written. The reader tests g_Mundo for the same tags,
    // so a world part met without a world is passed over like an unknown one.
    if (g_Mundo) {
        StreamGrabacionEscritura a(256, 256);
        if (g_Mundo->SerializaCambiosAplazados(1, &a) != 0 || a.HayError()) {
            w.MarcaError(a.HayError() ? a.GetError() : "the waiting polygon changes failed");
            return 1;
        }
        EscribeParte(w, "APLZ", a.GetDatos(), uint32_t(a.GetTamano()));
        StreamGrabacionEscritura m(256, 256);
        if (g_Mundo->SerializaArranquesAnimadores(1, &m) != 0 || m.HayError()) {
            w.MarcaError(m.HayError() ? m.GetError() : "the animators' start bits failed");
            return 1;
        }
        EscribeParte(w, "ANIM", m.GetDatos(), uint32_t(m.GetTamano()));
        StreamGrabacionEscritura mezclas(256, 256);
        if (g_Mundo->SerializaMezclasAnimadores(1, &mezclas) != 0 || mezclas.HayError()) {
            w.MarcaError(mezclas.HayError() ? mezclas.GetError() : "the animators' blends failed");
            return 1;
        }
        EscribeParte(w, "MEZC", mezclas.GetDatos(), uint32_t(mezclas.GetTamano()));
        StreamGrabacionEscritura emisores(256, 256);
        if (g_Mundo->SerializaEmisoresAnimadores(1, &emisores) != 0 || emisores.HayError()) {
            w.MarcaError(emisores.HayError() ? emisores.GetError() : "the animators' emitters failed");
            return 1;
        }
        EscribeParte(w, "EMAN", emisores.GetDatos(), uint32_t(emisores.GetTamano()));
        StreamGrabacionEscritura resaltado(8, 8);
        if (g_Mundo->SerializaRecomprobaciones(1, &resaltado) != 0 || resaltado.HayError()) {
            w.MarcaError(resaltado.HayError() ? resaltado.GetError() : "the highlight re-test requests failed");
            return 1;
        }
        EscribeParte(w, "RESA", resaltado.GetDatos(), uint32_t(resaltado.GetTamano()));
        StreamGrabacionEscritura e(64, 64);
        if (g_Mundo->SerializaEventosMundo(1, &e) != 0 || e.HayError()) {
            w.MarcaError(e.HayError() ? e.GetError() : "the explosion records failed");
            return 1;
        }
        EscribeParte(w, "EVMU", e.GetDatos(), uint32_t(e.GetTamano()));
        StreamGrabacionEscritura agua(4096, 4096);
        if (g_Mundo->SerializaAguas(1, &agua) != 0 || agua.HayError()) {
            w.MarcaError(agua.HayError() ? agua.GetError() : "the water's ripples failed");
            return 1;
        }
        EscribeParte(w, "AGUA", agua.GetDatos(), uint32_t(agua.GetTamano()));
        StreamGrabacionEscritura particulas(4096, 4096);
        if (g_Mundo->SerializaParticulas(1, &particulas) != 0 || particulas.HayError()) {
            w.MarcaError(particulas.HayError() ? particulas.GetError() : "the particles failed");
            return 1;
        }
        EscribeParte(w, "PART", particulas.GetDatos(), uint32_t(particulas.GetTamano()));
        StreamGrabacionEscritura rafagas(64, 64);
        if (SerializaRafagasMundo(1, &rafagas) != 0 || rafagas.HayError()) {
            w.MarcaError(rafagas.HayError() ? rafagas.GetError() : "the projectiles' bursts failed");
            return 1;
        }
        EscribeParte(w, "RAFA", rafagas.GetDatos(), uint32_t(rafagas.GetTamano()));
        StreamGrabacionEscritura clima(4096, 4096);
        if (escenas.SerializaClima(1, &clima) != 0 || clima.HayError()) {
            w.MarcaError(clima.HayError() ? clima.GetError() : "the weather failed");
            return 1;
        }
        EscribeParte(w, "CLIM", clima.GetDatos(), uint32_t(clima.GetTamano()));
        // The fixed-size counters go straight from Palabra as four bytes and need no stream of
        // their own. The reader refuses an "IDCH" value below 1 or above INT32_MAX.
        EscribeParte(w, "IDCH", Palabra(uint32_t(g_Mundo->siguienteIdChuminada)).data(), 4);
        StreamGrabacionEscritura quemaduras(256, 256);
        if (g_Mundo->SerializaQuemaduras(1, &quemaduras) != 0 || quemaduras.HayError()) {
            w.MarcaError(quemaduras.HayError() ? quemaduras.GetError() : "the scorch marks failed");
            return 1;
        }
        EscribeParte(w, "QUEM", quemaduras.GetDatos(), uint32_t(quemaduras.GetTamano()));
        // The stamp travels as its 32-bit pattern and the reader puts no range on it, so a
        // negative value comes back unchanged through the two casts.
        EscribeParte(w, "CHOQ", Palabra(uint32_t(g_Mundo->estampaColision)).data(), 4);
        if (const GestorSndFis* snd = g_Mundo->GetGestorSndFis())
            EscribeParte(w, "UNIC", Palabra(uint32_t(snd->GetCuentaUnicos())).data(), 4);
    }
    // The faces belong to the interface, not to the world, so they depend on this pointer alone,
    // both here and in the reader.
    if (interfaz) {
        StreamGrabacionEscritura c(256, 256);
        if (interfaz->SerializaCaras(1, &c) != 0 || c.HayError()) {
            w.MarcaError(c.HayError() ? c.GetError() : "the faces failed");
            return 1;
        }
        EscribeParte(w, "CARA", c.GetDatos(), uint32_t(c.GetTamano()));
        StreamGrabacionEscritura sel(256, 256);
        if (interfaz->SerializaCaraSeleccionada(1, &sel) != 0 || sel.HayError()) {
            w.MarcaError(sel.HayError() ? sel.GetError() : "the selected face failed");
            return 1;
        }
        EscribeParte(w, "CSEL", sel.GetDatos(), uint32_t(sel.GetTamano()));
    }
    {
        StreamGrabacionEscritura p(16, 16);
        if (SerializaSonidosPasos(1, &p) != 0 || p.HayError()) {
            w.MarcaError("the footstep generator failed");
            return 1;
        }
        EscribeParte(w, "PASO", p.GetDatos(), uint32_t(p.GetTamano()));
    }
    // Written even without a world, with the value 0. Its presence is what tells LeePartesFinales
    // not to fall back on the screen's own tick count.
    EscribeParte(w, "TICK", Palabra(g_Mundo ? g_Mundo->tickJuego : 0).data(), 4);
    // The part is left out for a mission that has not failed, because reading it is itself what
    // marks the mission as failed, even when its text is empty.
    if (pantalla.IsMisionFracasada()) {
        StreamGrabacionEscritura f(64, 64);
        if (pantalla.SerializaFracaso(1, &f) != 0 || f.HayError()) {
            w.MarcaError(f.HayError() ? f.GetError() : "the failure failed");
            return 1;
        }
        EscribeParte(w, "FRAC", f.GetDatos(), uint32_t(f.GetTamano()));
    }
    ServiciosPantalla* servicios = GetServiciosPantalla();
    // With no walk running the function returns here, so "CAMI" has to stay the last part: one
    // added below it would be missing from ordinary saves.
    if (!servicios || !servicios->HayParteCamino()) return w.HayError() ? 1 : 0;
    StreamGrabacionEscritura c(4096, 4096);
    if (servicios->SerializaParteCamino(1, &c) != 0 || c.HayError()) {
        w.MarcaError(c.HayError() ? c.GetError() : "the walk part failed");
        return 1;
    }
    EscribeParte(w, "CAMI", c.GetDatos(), uint32_t(c.GetTamano()));
    // EscribeParte returns nothing, so a write that failed in the main stream shows up here.
    return w.HayError() ? 1 : 0;
}

// Reads the tagged parts up to the end of the block; an unknown tag is passed over. A save made
// before the tick part was kept takes the screen's tick count for the world's.
int LeePartesFinales(StreamGrabacion& r, SupraInterfaz& pantalla, GestorInterfaz* interfaz,
                     ServiciosEscenaJuego& escenas) {
    // By now the header has been loaded and put back by CopiaCabecera, so this is the saved count
    // and not that of the mission just started.
    const int32_t vueltas = pantalla.GetVueltaPrograma();
    bool hayTick = false;
    while (!r.HayError() && r.GetRestante() > 0) {
        // Eight bytes are the tag and the length word. Fewer than that cannot start a part, while
        // exactly none left is the normal end of the loop.
        if (r.GetRestante() < 8) {
            r.MarcaError("a cut part at the end of the save");
            return 1;
        }
        char etiqueta[4];
        uint32_t n = 0;
        r.Serializa(0, etiqueta, 4);
        r.SerializaUint32(0, n);
        if (r.HayError()) return 1;
        // Compared in 64 bits, so a length of 0x80000000 or more stays a large positive number and
        // is refused instead of turning negative. This check also bounds the buffer made for
        // unknown parts.
        if (int64_t(n) > r.GetRestante()) {
            r.MarcaError("a part longer than the save");
            return 1;
        }
        // What must remain once the part is consumed. With 112 bytes left after the part's header
        // and a length of 12, fin is 100, and the check at the end of the loop demands exactly
        // that.
        const int64_t fin = r.GetRestante() - int64_t(n);
        if (std::memcmp(etiqueta, "TICK", 4) == 0) {
            uint32_t t = 0;
            // The length is tested before reading, so that a wrong one is reported as such and no
            // byte of the next part is taken.
            if (n != 4) {
                r.MarcaError("a tick part of the wrong length");
                return 1;
            }
            r.SerializaUint32(0, t);
            if (g_Mundo) g_Mundo->tickJuego = t;
            hayTick = true;
        } else if (g_Mundo && std::memcmp(etiqueta, "IDCH", 4) == 0) {
            uint32_t id = 0;
            // The word is read only when the part has four bytes; otherwise id keeps its 0. The
            // test below then refuses the wrong length together with 0 and with values that would
            // turn negative as an int32_t.
            if (n == 4) r.SerializaUint32(0, id);
            if (n != 4 || id < 1 || id > uint32_t(INT32_MAX)) {
                r.MarcaError("a decorative effect id count out of range");
                return 1;
            }
            g_Mundo->siguienteIdChuminada = int32_t(id);
        } else if (g_Mundo && std::memcmp(etiqueta, "UNIC", 4) == 0) {
            uint32_t cuenta = 0;
            if (n == 4) r.SerializaUint32(0, cuenta);
            if (n != 4 || cuenta < 1 || cuenta > uint32_t(INT32_MAX)) {
                r.MarcaError("a one-shot sound handle count out of range");
                return 1;
            }
            // Without a sound manager the count has still been read and checked, so the stream
            // stands at the end of the part, and the value is dropped.
            if (GestorSndFis* snd = g_Mundo->GetGestorSndFis()) snd->SetCuentaUnicos(int32_t(cuenta));
        } else if (g_Mundo && std::memcmp(etiqueta, "CHOQ", 4) == 0) {
            uint32_t e = 0;
            if (n != 4) {
                r.MarcaError("a collision stamp part of the wrong length");
                return 1;
            }
            r.SerializaUint32(0, e);
            g_Mundo->estampaColision = int32_t(e);
        } else if (g_Mundo && std::memcmp(etiqueta, "APLZ", 4) == 0) {
            // The general message is set only when the stream has no error yet, which keeps a more
            // exact reason given by the part itself. The branches below follow the same pattern
            // and leave the exit to the common check after the chain.
            if (g_Mundo->SerializaCambiosAplazados(0, &r) != 0 && !r.HayError())
                r.MarcaError("the waiting polygon changes failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "ANIM", 4) == 0) {
            if (g_Mundo->SerializaArranquesAnimadores(0, &r) != 0 && !r.HayError())
                r.MarcaError("the animators' start bits failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "MEZC", 4) == 0) {
            if (g_Mundo->SerializaMezclasAnimadores(0, &r) != 0 && !r.HayError())
                r.MarcaError("the animators' blends failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "EMAN", 4) == 0) {
            if (g_Mundo->SerializaEmisoresAnimadores(0, &r) != 0 && !r.HayError())
                r.MarcaError("the animators' emitters failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "RESA", 4) == 0) {
            if (g_Mundo->SerializaRecomprobaciones(0, &r) != 0 && !r.HayError())
                r.MarcaError("the highlight re-test requests failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "EVMU", 4) == 0) {
            if (g_Mundo->SerializaEventosMundo(0, &r) != 0 && !r.HayError())
                r.MarcaError("the explosion records failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "AGUA", 4) == 0) {
            if (g_Mundo->SerializaAguas(0, &r) != 0 && !r.HayError()) r.MarcaError("the water's ripples failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "PART", 4) == 0) {
            if (g_Mundo->SerializaParticulas(0, &r) != 0 && !r.HayError()) r.MarcaError("the particles failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "RAFA", 4) == 0) {
            if (SerializaRafagasMundo(0, &r) != 0 && !r.HayError()) r.MarcaError("the projectiles' bursts failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "CLIM", 4) == 0) {
            if (escenas.SerializaClima(0, &r) != 0 && !r.HayError()) r.MarcaError("the weather failed");
        } else if (g_Mundo && std::memcmp(etiqueta, "QUEM", 4) == 0) {
            if (g_Mundo->SerializaQuemaduras(0, &r) != 0 && !r.HayError()) r.MarcaError("the scorch marks failed");
        } else if (interfaz && std::memcmp(etiqueta, "CARA", 4) == 0) {
            if (interfaz->SerializaCaras(0, &r) != 0 && !r.HayError()) r.MarcaError("the faces failed");
        } else if (interfaz && std::memcmp(etiqueta, "CSEL", 4) == 0) {
            if (interfaz->SerializaCaraSeleccionada(0, &r) != 0 && !r.HayError())
                r.MarcaError("the selected face failed");
        } else if (std::memcmp(etiqueta, "FRAC", 4) == 0) {
            if (pantalla.SerializaFracaso(0, &r) != 0 && !r.HayError()) r.MarcaError("the failure failed");
        } else if (std::memcmp(etiqueta, "PASO", 4) == 0) {
            if (SerializaSonidosPasos(0, &r) != 0 && !r.HayError()) r.MarcaError("the footstep generator failed");
        } else if (ServiciosPantalla* s = GetServiciosPantalla(); s && std::memcmp(etiqueta, "CAMI", 4) == 0) {
            if (s->SerializaParteCamino(0, &r) != 0 && !r.HayError()) r.MarcaError("the walk part failed");
        } else {
            // Reached by unknown tags and by known ones whose owner is absent. The bytes are read
            // into a throwaway buffer to bring the stream to the next part, which lets a save
            // carry parts this reader does not know.
            std::vector<uint8_t> resto(n);
            if (n) r.Serializa(0, resto.data(), int32_t(n));
        }
        if (r.HayError()) return 1;
        // Catches a part whose reader took fewer or more bytes than its stored length. Without it
        // the next tag would be read from the wrong place, and the error would appear far from its
        // cause.
        if (r.GetRestante() != fin) {
            r.MarcaError("a part of the wrong length");
            return 1;
        }
    }
    // Done after the loop because the tick part may come anywhere among the others.
    if (!hayTick && g_Mundo) g_Mundo->tickJuego = uint32_t(vueltas);
    return r.HayError() ? 1 : 0;
}

} // namespace

// The game screen's header (part A). Loading fills the fields, checks the saved paths and leaves
// the mission to be loaded from them.
int SupraInterfaz::SerializaCabecera(int grabar, StreamGrabacion* s) {
    // Fields are loaded straight into the members, including this flag, which is nonzero after a
    // good header although no mission runs yet. LoadPartida clears it again before it calls
    // LoadMision. A stored 0 returns 1 without marking the stream, and LoadPartida then supplies a
    // general reason.
    s->SerializaUint8(grabar, misionCargada);
    if (s->HayError() || !misionCargada) return 1;
    s->SerializaUint8(grabar, ratonVisores);
    SerializaCamara(grabar, camaraInicio, s);
    SerializaCamara(grabar, camaraDefecto, s);
    SerializaNombre260(grabar, libreta.bmp, s);
    s->SerializaInt32(grabar, libreta.mundoX);
    s->SerializaInt32(grabar, libreta.offsetX);
    s->SerializaInt32(grabar, libreta.offsetY);
    for (int32_t& v : libreta.libretaP0) s->SerializaInt32(grabar, v);
    for (int32_t& v : libreta.libretaP1) s->SerializaInt32(grabar, v);
    // On load the cache's paths are kept and its libraries are loaded again once the mission is.
    if (libreriasGrl->Serializa(grabar, s) != 0) return 1;
    SerializaTexto(grabar, tutorial, s);
    s->SerializaUint8(grabar, pausaSentidos);
    SerializaNombre260(grabar, ficheroCadenas, s);
    SerializaNombre260(grabar, nombreMision, s);
    SerializaNombre260(grabar, directorioMision, s);
    SerializaNombre260(grabar, manualLibreta, s);
    s->SerializaUint8(grabar, controlCamara);
    s->SerializaInt32(grabar, vueltas);
    s->SerializaInt32(grabar, frameRate);
    s->SerializaUint8(grabar, overlay3);
    s->SerializaUint8(grabar, focoDrama);
    s->SerializaUint8(grabar, rectFoco);
    s->SerializaInt32(grabar, rectFocoDrama.x);
    s->SerializaInt32(grabar, rectFocoDrama.y);
    s->SerializaInt32(grabar, rectFocoDrama.ancho);
    s->SerializaInt32(grabar, rectFocoDrama.alto);
    s->SerializaInt32(grabar, centroFoco[0]);
    s->SerializaInt32(grabar, centroFoco[1]);
    s->SerializaUint8(grabar, dibujoActivo);
    s->SerializaUint8(grabar, cuentaActiva);
    s->SerializaInt32(grabar, cuentaMinutos);
    s->SerializaInt32(grabar, cuentaSegundos);
    s->SerializaInt32(grabar, cuentaDecimas);
    s->SerializaInt32(grabar, cuentaSubTick);
    s->SerializaInt32(grabar, cuentaEvento);
    // Saving writes the parser's difficulty. Loading replaces this local and hands it to the
    // parser only at the end, once the paths have passed.
    int32_t dificultad = ParserMsb::GetDificultad();
    s->SerializaInt32(grabar, dificultad);
    // This byte only keeps its place in the layout: it is saved as 0, and what a load reads into
    // it is not used.
    uint8_t invulnerable = 0;
    s->SerializaUint8(grabar, invulnerable);
    // Saving writes 1 here. A load that finds 0 skips the settings record altogether, so the word
    // decides whether those bytes are expected.
    uint32_t hayAjustes = 1;
    s->SerializaUint32(grabar, hayAjustes);
    if (hayAjustes) {
        // A screen without settings saves and reads an empty record.
        AjustesMision vacios;
        vacios.Reset();
        // When the screen has no settings object, a load still has to consume the record to reach
        // the next part; the values then end in the local and vanish with it.
        if ((ajustes ? *ajustes : vacios).Serializa(grabar, s) != 0) return 1;
    }
    if (s->HayError()) return 1;
    if (!grabar) {
        // The check comes before LoadPartida hands the two mission names to LoadMision. The names
        // follow the stricter rule, which refuses empty text and separators; the three file paths
        // may be empty or lie in subfolders.
        if (!IsNombreMisionValido(directorioMision) || !IsNombreMisionValido(nombreMision) ||
            !IsRutaDatosValida(ficheroCadenas) || !IsRutaDatosValida(libreta.bmp) ||
            !IsRutaDatosValida(manualLibreta)) {
            s->MarcaError("saved path outside DATA");
            return 1;
        }
        // A difficulty outside 0 to 2 is ignored rather than refused, and the current one stays.
        // It is set here, before LoadPartida calls LoadMision.
        if (dificultad >= 0 && dificultad <= 2) ParserMsb::SetDificultad(dificultad);
        contadorDibujo = 0;
    }
    return 0;
}

void SupraInterfaz::AnotaFracaso(const char* texto) {
    misionFracasada = 1;
    // The cut to kMaxTextoFracaso bytes matches the limit SerializaFracaso applies on load, so a
    // text stored here is not refused for its size later. A null text still marks the failure,
    // with an empty string.
    textoFracaso = texto ? std::string(texto).substr(0, kMaxTextoFracaso) : std::string();
}

int SupraInterfaz::SerializaFracaso(int grabar, StreamGrabacion* s) {
    uint32_t n = uint32_t(textoFracaso.size());
    s->SerializaUint32(grabar, n);
    if (s->HayError()) return 1;
    // Checked before the string of n bytes is made. Unlike SerializaTexto, the length here counts
    // no terminator, and 0 is a valid empty text.
    if (!grabar && (n > kMaxTextoFracaso || int64_t(n) > s->GetRestante())) {
        s->MarcaError("failure text out of range");
        return 1;
    }
    std::string texto = grabar ? textoFracaso : std::string(n, '\0');
    if (n) s->Serializa(grabar, texto.data(), int32_t(n));
    if (s->HayError()) return 1;
    if (grabar) return 0;
    // The text goes on as a C string, so a zero byte inside would silently shorten it; such a part
    // is refused instead.
    if (texto.find('\0') != std::string::npos) {
        s->MarcaError("failure text with a zero byte");
        return 1;
    }
    // Storing through AnotaFracaso also sets the failed flag, which is how a loaded game comes
    // back as a failed mission.
    AnotaFracaso(texto.c_str());
    return 0;
}

// These parts carry no tag or length, so the sequence world, interface, viewers, music, 3D
// sequences is the format itself. Adding or moving one makes existing saves unreadable; new state
// can go into the tagged parts instead.
int SupraInterfaz::SerializaPartes(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, moduloIniciado);
    // The viewers' views belong to the scenes the world's load makes anew: they go first.
    if (!grabar && gestorVisores) gestorVisores->Libera();
    if (s->HayError() || SerializaPartidaMundo(grabar, s) != 0) return 1;
    // A missing interface, viewer manager or music manager fails the save or the load, because
    // skipping its bytes would misplace all that follows.
    if (!gestorInterfaz || gestorInterfaz->Serializa(grabar, s) != 0) return 1;
    if (!gestorVisores || gestorVisores->Serializa(grabar, s) != 0) return 1;
    if (!musica || musica->Serializa(grabar, s) != 0) return 1;
    if (secuencias3d) {
        if (secuencias3d->Serializa(grabar, s) != 0) return 1;
    } else {
        // The 3D sequences may be absent, so an empty library takes their place: it writes a
        // record when saving and consumes the stored one when loading, which keeps the stream
        // aligned.
        LibreriaSecuencias3d vacia;
        if (vacia.Serializa(grabar, s) != 0) return 1;
    }
    return s->HayError() ? 1 : 0;
}

int SupraInterfaz::SavePartida(const char* fichero) {
    if (!fichero || !fichero[0]) return AvisaPartidaNoGrabada("", "no file named");
    // What a save killed half-way left goes before anything else is tried.
    BorraTemporalAbandonado(fichero);
    if (!misionCargada) return AvisaPartidaNoGrabada(fichero, "no mission is running");
    // The file's name on the notice line, as every file the program opens.
    MuestraAviso("%s", fichero);
    if (UsaGrabacionSencilla()) {
        GrabacionSencilla sencilla;
        sencilla.Activa();
        sencilla.SetMision(directorioMision, nombreMision);
        EnlaceSencillo enlace(*this);
        std::string motivo;
        // The simple save returns its reason through motivo. MotivoNoGrabada replaces that reason
        // when the real cause is a folder that does not exist.
        return sencilla.Save(fichero, enlace, g_Mundo, &motivo) == 0
                   ? 0
                   : AvisaPartidaNoGrabada(fichero, MotivoNoGrabada(fichero, motivo).c_str());
    }
    // The whole save is built in memory, and the disk is not touched until the header, the fixed
    // parts and the tagged parts have all succeeded. The scene services must exist by then, since
    // they are dereferenced below.
    StreamGrabacionEscritura w(StreamGrabacionEscritura::kTamanoPartida, StreamGrabacionEscritura::kPasoPartida);
    // A failing part writes nothing: the old file stays as it was.
    if (SerializaCabecera(1, &w) != 0 || SerializaPartes(1, &w) != 0 ||
        GrabaPartesFinales(w, *this, gestorInterfaz.get(), *serviciosEscena) != 0 || w.HayError())
        return AvisaPartidaNoGrabada(fichero, w.HayError() ? w.GetError() : "a part failed");
    // The extra 8 bytes hold "SAVT" and the length of what follows, lowest byte first. A body of
    // 1000 bytes, 0x3E8, gives E8 03 00 00.
    std::vector<uint8_t> bloque(size_t(w.GetTamano()) + 8);
    std::memcpy(bloque.data(), "SAVT", 4);
    const uint32_t n = uint32_t(w.GetTamano());
    for (int i = 0; i < 4; ++i) bloque[4 + size_t(i)] = uint8_t(n >> (8 * i));
    if (n) std::memcpy(bloque.data() + 8, w.GetDatos(), n);
    std::string motivoEscritura;
    if (GrabaFicheroRuta(fichero, bloque.data(), bloque.size(), &motivoEscritura) != 0)
        return AvisaPartidaNoGrabada(fichero, MotivoNoGrabada(fichero, motivoEscritura).c_str());
    return 0;
}

int SupraInterfaz::LoadPartida(const char* fichero, bool cuentaCarga) {
    if (fichero) MuestraAviso("%s", fichero);
    if (UsaGrabacionSencilla()) {
        ultimoErrorPartida.clear();
        GrabacionSencilla sencilla;
        sencilla.Activa();
        EnlaceSencillo enlace(*this);
        // The rain's splashes belong to the scenes the load may rebuild.
        serviciosEscena->VaciaSalpicaduras();
        // A refused file leaves the running mission as it was.
        const int r = sencilla.Load(fichero, enlace, &ultimoErrorPartida);
        // Runs after a refused file as well as after a good one, unlike the count below, which
        // needs a load that worked.
        if (gestorVisores) gestorVisores->OnCambioModoVideo();
        if (r == 0 && cuentaCarga) CuentaCarga();
        return r;
    }
    // The running mission is closed before the file is even opened, so on this path a bad or
    // absent file leaves no mission at all. The simple path above behaves differently here.
    if (misionCargada) {
        CierraMision();
        misionCargada = 0;
    }
    ResetMision();
    ultimoErrorPartida.clear();
    StreamGrabacionLectura r;
    FicheroDisco* f = fichero ? GestorFicheros::OpenDisco(fichero, 0) : nullptr;
    if (!f) {
        // A null name also ends up here. Marking the error on the stream lets all failures share
        // the one exit below.
        r.MarcaError("the file cannot be opened");
    } else {
        r.LoadBloque(f);
        // The file can be closed before anything is parsed, because the reads that follow come
        // from the block held by the stream.
        CloseFichero(f);
    }
    bool ok = !r.HayError() && SerializaCabecera(0, &r) == 0;
    if (ok) {
        // The mission file gives everything the save does not hold; the saved state then
        // overwrites its dynamic part.
        SupraInterfaz guardado;
        // A second screen object serves only to hold the header's fields. LoadMision works on this
        // object and sets up the mission's own values, so the saved ones wait here and are copied
        // back afterwards.
        guardado.CopiaCabecera(*this);
        // Local copies, so that the pointers given to LoadMision do not point into this object's
        // own name buffers while it loads.
        const std::string dir = directorioMision, nombre = nombreMision;
        misionCargada = 0;
        ok = LoadMision(dir.c_str(), nombre.c_str()) == 0;
        if (!ok) r.MarcaError("the saved mission cannot be loaded");
        if (ok) {
            CopiaCabecera(guardado);
            // CopiaCabecera has just brought back the saved library paths, but paths alone load
            // nothing. This step must come after it and before the parts are read.
            libreriasGrl->CargaFaltantes();
        }
    }
    // The fixed parts go first because they lie first in the block, and the tagged parts then
    // complete the world and interface they have restored.
    if (ok && (SerializaPartes(0, &r) != 0 || LeePartesFinales(r, *this, gestorInterfaz.get(), *serviciosEscena) != 0))
        ok = false;
    if (!ok) {
        if (!r.HayError()) r.MarcaError("a part failed");
        ultimoErrorPartida = r.GetError();
        std::fprintf(stderr, "Cannot load the saved game %s: %s\n", fichero ? fichero : "", r.GetError());
        // The flag tells whether a mission has to be taken down. It is nonzero when the parts
        // failed after a good LoadMision, and also when the header failed after its first byte was
        // read.
        if (misionCargada) CierraMision();
        misionCargada = 0;
        return 1;
    }
    // The world's loops and streams sound again from their saved places.
    if (GestorSndFis* snd = g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr) {
        // Volume and tick are set before the loops are restored. The tick comes from the world, so
        // this must follow LeePartesFinales, which sets it.
        if (g_Opciones) snd->SetVolumenGeneral(g_Opciones->volEfectosJuego);
        snd->SetTick(g_Mundo->tickJuego);
        snd->RestauraLoops();
    }
    // The viewers take the layout of the screen they load on, keeping their saved cameras.
    if (gestorVisores) gestorVisores->ColocaVisores(false);
    // Counted at the very end, so a load that failed on the way adds nothing, and the world's
    // saved state can no longer overwrite the new count.
    if (cuentaCarga) CuentaCarga();
    return 0;
}

// LoadPartida uses this twice, first from the loaded header into the holder and then back after
// LoadMision. A field added to SerializaCabecera needs a line here too, or the load ends with the
// value LoadMision left. The loaded flag is left out because LoadPartida and LoadMision manage it
// themselves.
void SupraInterfaz::CopiaCabecera(const SupraInterfaz& o) {
    ratonVisores = o.ratonVisores;
    camaraInicio = o.camaraInicio;
    camaraDefecto = o.camaraDefecto;
    libreta = o.libreta;
    tutorial = o.tutorial;
    pausaSentidos = o.pausaSentidos;
    std::memcpy(ficheroCadenas, o.ficheroCadenas, sizeof ficheroCadenas);
    std::memcpy(nombreMision, o.nombreMision, sizeof nombreMision);
    std::memcpy(directorioMision, o.directorioMision, sizeof directorioMision);
    std::memcpy(manualLibreta, o.manualLibreta, sizeof manualLibreta);
    controlCamara = o.controlCamara;
    vueltas = o.vueltas;
    frameRate = o.frameRate;
    overlay3 = o.overlay3;
    focoDrama = o.focoDrama;
    rectFoco = o.rectFoco;
    rectFocoDrama = o.rectFocoDrama;
    centroFoco[0] = o.centroFoco[0];
    centroFoco[1] = o.centroFoco[1];
    dibujoActivo = o.dibujoActivo;
    cuentaActiva = o.cuentaActiva;
    cuentaMinutos = o.cuentaMinutos;
    cuentaSegundos = o.cuentaSegundos;
    cuentaDecimas = o.cuentaDecimas;
    cuentaSubTick = o.cuentaSubTick;
    cuentaEvento = o.cuentaEvento;
    // Copies the cache's paths, not its libraries, which is why LoadPartida calls CargaFaltantes
    // afterwards. Both screens must have their cache object, as neither pointer is tested.
    libreriasGrl->CopiaRutas(*o.libreriasGrl);
}
