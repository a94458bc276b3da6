// Ambient sounds of the scenarios.
#include "Juego/Sonidos/AmbientesEscenarios.h"

#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/ServiciosSonidos.h"
#include "Sonido/GestorSonidosStatic.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

namespace {

// Plays ambient sounds from sources grouped by scenario, and does nothing audible while there is
// no world to give a sound manager. Carga builds the groups, and Update follows the viewer's
// scenario: it stops the loops of the one left, starts those of the one entered and ticks its
// sources. A continuous source holds a loop handle, while the others play single sounds timed by
// their list of delays. Muting sets loop volumes to 0 and holds back the ticks. One Serializa path
// both saves and loads, so the order of its calls is the saved format.
GestorSndFis* Snd() { return g_Mundo ? g_Mundo->GetGestorSndFis() : nullptr; }

constexpr int32_t kCategoria = GestorSonidosStatic::CAT_AMBIENTE;
constexpr int32_t kMaxEscenariosGuardados = 4096;
// The bytes of a source's fixed fields: four single bytes and eight values of four bytes, 4 + 32 =
// 36.
constexpr int32_t kTamFuente = 36;

// A presence word: non-zero when the table has entries.
bool PresenciaTabla(int grabar, bool hay, StreamGrabacion* s) {
    // On loading, p is replaced by the stored word, so callers compare the result with the count
    // they already hold. A stream error gives false.
    uint32_t p = hay ? 1 : 0;
    s->SerializaUint32(grabar, p);
    return !s->HayError() && p != 0;
}

// The scenario a source element names; -1 when none.
int32_t EscenarioDe(const NodoMsb* nodo) {
    char nombre[32] = {};
    if (!nodo || !nodo->FindTag("ESC")) return -1;
    nodo->GetCadenaTag("ESC", nombre, int32_t(sizeof nombre), "");
    return GetServiciosSonidos().FindEscenario(nombre);
}

} // namespace

int FuenteAmbiente::Lee(const NodoMsb* nodo) {
    // The source is emptied and reset first, so reading into a used one keeps nothing of it, its
    // delay index included.
    Libera();
    *this = FuenteAmbiente{};
    escenario = EscenarioDe(nodo);
    if (const NodoMsb* xyz = nodo ? nodo->FindTag("XYZ") : nullptr) {
        for (int32_t i = 0; i < xyz->GetNumElementos(); i++) {
            const NodoMsb* p = xyz->GetElemento(i);
            Vec3 v;
            if (p) {
                const NodoMsb* c[3] = {p->GetElemento(0), p->GetElemento(1), p->GetElemento(2)};
                // A missing coordinate counts as 0.
                v = Vec3{c[0] ? c[0]->GetFloat() : 0.0f, c[1] ? c[1]->GetFloat() : 0.0f,
                         c[2] ? c[2]->GetFloat() : 0.0f};
            }
            puntos.push_back(v);
        }
    }
    numPuntos = int32_t(puntos.size());
    if (nodo) {
        omnipresente = nodo->GetBoolTag("OMNIPRESENTE", false) ? 1 : 0;
        continuo = nodo->GetBoolTag("CONTINUO", false) ? 1 : 0;
        volumen = nodo->GetFloatTag("VOL", kVolumenDefecto);
        char texto[8] = {};
        nodo->GetCadenaTag("FLISONIDO", texto, int32_t(sizeof texto), "");
        // The first four characters; those a shorter text lacks count as 0.
        uint32_t k = 0;
        for (size_t i = 0, fin = 0; i < 4; i++) {
            if (!texto[i]) fin = 1;
            // The first character ends in the highest byte: "AB" becomes 0x41420000. Once the end
            // of the text is met fin stays set, so nothing after it gets in.
            k = (k << 8) | (fin ? 0u : uint8_t(texto[i]));
        }
        clave = int32_t(k);
        if (const NodoMsb* r = nodo->FindTag("RETARDOS"))
            for (int32_t i = 0; i < r->GetNumElementos(); i++)
                retardos.push_back(r->GetElemento(i) ? r->GetElemento(i)->GetInt() : 0);
    }
    numRetardos = int32_t(retardos.size());
    if (GestorSndFis* s = Snd()) s->PrecargaSonido(clave);
    // The first delay runs before the first sound. Without delays the count is 0 and the sound
    // comes on the first Tick.
    cuenta = numRetardos > 0 ? retardos[0] : 0;
    cargado = 1;
    return 0;
}

void FuenteAmbiente::Tick() {
    if (continuo) return;
    // The sound comes when the count is 1 or 0: a delay of 3 goes to 2, then to 1, and the third
    // Tick plays. Delays of 0 and 1 therefore act alike.
    if (cuenta >= 2) {
        cuenta--;
        return;
    }
    // Without delays the source has played its one sound.
    if (cuenta < 0) return;
    // Without a sound manager the sound is skipped, but the delays below still advance. A source
    // with a place uses only its first point here, while a loop is given all of them.
    if (GestorSndFis* s = Snd()) {
        if (omnipresente)
            s->PlaySonido(clave, escenario, volumen, 0.0f, kCategoria);
        else if (numPuntos > 0)
            s->PlaySonidoEnPos(clave, puntos[0], escenario, volumen, kCategoria, nullptr);
    }
    if (numRetardos == 0) {
        cuenta = -1;
        return;
    }
    // The delays go round in turn: with 50 and 80 the waits are 50, 80, 50 and so on.
    if (++indiceRetardo >= numRetardos) indiceRetardo = 0;
    cuenta = retardos[size_t(indiceRetardo)];
}

// The handle kept in loop is what Para and Silencia use later to reach the sound.
void FuenteAmbiente::Arranca() {
    if (!continuo) return;
    GestorSndFis* s = Snd();
    if (!s) return;
    if (omnipresente)
        loop = s->PlaySonidoLoop(clave, escenario, volumen, 0.0f, kCategoria);
    else
        loop = s->PlaySonidoLoopEnPosiciones(clave, puntos.data(), numPuntos, escenario, volumen, kCategoria);
}

void FuenteAmbiente::Para() {
    if (!continuo) return;
    if (GestorSndFis* s = Snd()) s->StopSonidoLoop(loop);
    // The handle is forgotten even when there is no manager to stop the sound.
    loop = 0;
}

// The loop is not stopped, only its volume changes, and it comes back at the source's own volume.
void FuenteAmbiente::Silencia(bool silencio) {
    if (GestorSndFis* s = Snd()) s->SetVolumenLoop(loop, silencio ? 0.0f : volumen);
}

// Only the tables are dropped. Stopping a running loop is the work of Para.
void FuenteAmbiente::Libera() {
    puntos.clear();
    retardos.clear();
    numPuntos = numRetardos = 0;
    cargado = 0;
}

void AmbientesEscenarios::Carga(const NodoMsb* seccion) {
    Libera();
    // No scenario is active after loading, so the first Update that finds a valid one sees a
    // change and starts its loops.
    activo = -1;
    numEscenarios = GetServiciosSonidos().GetNumEscenarios();
    if (numEscenarios < 0) numEscenarios = 0;
    grupos.assign(size_t(numEscenarios), {});
    int32_t n = seccion ? seccion->GetNumElementos() : 0;
    // A first pass counts the sources of each scenario, so every group reserves its room once and
    // does not move its sources while it fills.
    std::vector<size_t> cuentas(size_t(numEscenarios), 0);
    for (int32_t i = 0; i < n; i++) {
        int32_t e = EscenarioDe(seccion->GetElemento(i));
        if (e >= 0 && e < numEscenarios) cuentas[size_t(e)]++;
    }
    for (int32_t e = 0; e < numEscenarios; e++) grupos[size_t(e)].reserve(cuentas[size_t(e)]);
    for (int32_t i = 0; i < n; i++) {
        FuenteAmbiente f;
        f.Lee(seccion->GetElemento(i));
        // A source of no scenario of the world belongs to no group.
        if (f.escenario >= 0 && f.escenario < numEscenarios) grupos[size_t(f.escenario)].push_back(std::move(f));
    }
    cargado = 1;
}

void AmbientesEscenarios::Update() {
    int32_t s = GetServiciosSonidos().GetEscenarioVisorPrincipal();
    // A scenario outside the table is treated as none: the old loops stop and nothing new starts.
    if (s < -1 || s >= numEscenarios) s = -1;
    bool cambio = false;
    if (s != activo) {
        // The loops of the old scenario stop before those of the new one start.
        if (activo != -1) ParaEscenario(activo);
        cambio = true;
    }
    if (!silenciado && s != -1)
        for (FuenteAmbiente& f : grupos[size_t(s)]) {
            // Tick skips continuous sources and Arranca skips the others, so each source answers
            // to just one of the two calls.
            f.Tick();
            if (cambio) f.Arranca();
        }
    activo = s;
}

void AmbientesEscenarios::ParaEscenario(int32_t escenario) {
    if (escenario < 0 || escenario >= numEscenarios) return;
    for (FuenteAmbiente& f : grupos[size_t(escenario)]) f.Para();
}

void AmbientesEscenarios::ParaTodas() {
    for (std::vector<FuenteAmbiente>& g : grupos)
        for (FuenteAmbiente& f : g) f.Para();
    // With no active scenario, the next Update starts the loops again even if the viewer has not
    // moved.
    activo = -1;
}

void AmbientesEscenarios::SilenciaFuentes(bool silencio) {
    for (std::vector<FuenteAmbiente>& g : grupos)
        for (FuenteAmbiente& f : g) f.Silencia(silencio);
}

void AmbientesEscenarios::SilenciaTodas() {
    // Muting twice sends the volumes only once.
    if (silenciado) return;
    SilenciaFuentes(true);
    silenciado = 1;
}

void AmbientesEscenarios::RestauraTodas() {
    if (!silenciado) return;
    SilenciaFuentes(false);
    silenciado = 0;
}

void AmbientesEscenarios::SetSilencio(bool silencio) {
    if (silencio == (silenciado != 0)) return;
    SilenciaFuentes(silencio);
    silenciado = silencio ? 1 : 0;
}

void AmbientesEscenarios::Libera() {
    for (std::vector<FuenteAmbiente>& g : grupos)
        for (FuenteAmbiente& f : g) f.Libera();
    // numEscenarios and activo are not touched here. Carga and the failure path of Serializa set
    // them for themselves.
    grupos.clear();
    cargado = 0;
}

int FuenteAmbiente::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    s->SerializaUint8(grabar, omnipresente);
    s->SerializaUint8(grabar, continuo);
    // A filler byte that rounds the three flags up to four bytes. It has to stay, or every later
    // field would be read one byte off.
    uint8_t relleno = 0;
    s->SerializaUint8(grabar, relleno);
    s->SerializaFloat(grabar, volumen);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, clave);
    s->SerializaInt32(grabar, escenario);
    s->SerializaInt32(grabar, numRetardos);
    s->SerializaInt32(grabar, indiceRetardo);
    s->SerializaInt32(grabar, loop);
    s->SerializaInt32(grabar, numPuntos);
    if (s->HayError()) return 1;
    if (!grabar) {
        // The counts are checked against the bytes left before any memory is taken: a delay needs
        // 4 and a point 12, so 100 bytes allow at most 25 delays or 8 points. The index must also
        // fall inside the list.
        if (numRetardos < 0 || numRetardos > s->GetRestante() / 4 || numPuntos < 0 ||
            numPuntos > s->GetRestante() / 12 || indiceRetardo < 0 ||
            (numRetardos > 0 && indiceRetardo >= numRetardos)) {
            s->MarcaError("bad counts of an ambient source");
            return 1;
        }
        retardos.assign(size_t(numRetardos), 0);
        puntos.assign(size_t(numPuntos), Vec3{});
    }
    // The presence word repeats what the count says, so a mismatch shows that the stream and the
    // fields are out of step.
    if (PresenciaTabla(grabar, numRetardos > 0, s) != (numRetardos > 0)) {
        if (!s->HayError()) s->MarcaError("an ambient source's delays out of step");
        return 1;
    }
    for (int32_t& r : retardos) s->SerializaInt32(grabar, r);
    if (PresenciaTabla(grabar, numPuntos > 0, s) != (numPuntos > 0)) {
        if (!s->HayError()) s->MarcaError("an ambient source's points out of step");
        return 1;
    }
    for (Vec3& p : puntos) {
        s->SerializaFloat(grabar, p.x);
        s->SerializaFloat(grabar, p.y);
        s->SerializaFloat(grabar, p.z);
    }
    return s->HayError() ? 1 : 0;
}

int AmbientesEscenarios::Serializa(int grabar, StreamGrabacion* s) {
    // Loading drops the old groups before anything is read.
    if (!grabar) Libera();
    s->SerializaUint8(grabar, cargado);
    uint8_t relleno[3] = {0, 0, 0};
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, activo);
    s->SerializaInt32(grabar, numEscenarios);
    s->SerializaUint8(grabar, silenciado);
    // Every failure ends here. The first error marked on the stream is kept, and a failed load
    // leaves no groups, no scenarios and none active, not a half-filled table.
    auto falla = [&](const char* m) {
        if (!s->HayError()) s->MarcaError(m);
        if (!grabar) {
            Libera();
            numEscenarios = 0;
            activo = -1;
        }
        return 1;
    };
    if (s->HayError()) return falla("a cut ambient sounds' block");
    // activo is used as an index of the groups, so it must be -1 or below the count: with 5
    // scenarios, -1 to 4.
    if (!grabar &&
        (numEscenarios < 0 || numEscenarios > kMaxEscenariosGuardados || activo < -1 || activo >= numEscenarios))
        return falla("bad ambient sounds' header");
    const bool hayGrupos = PresenciaTabla(grabar, !grupos.empty(), s);
    if (s->HayError()) return falla("a cut ambient sounds' block");
    if (!grabar) {
        // The groups are indexed by scenario: one each, or none at all.
        if (hayGrupos != (numEscenarios > 0)) return falla("ambient groups out of step");
        grupos.assign(size_t(numEscenarios), {});
    }
    for (std::vector<FuenteAmbiente>& g : grupos) {
        // On saving this is the real size of the group. On loading the group is still empty and
        // the 0 is replaced by the stored count.
        int32_t n = int32_t(g.size());
        s->SerializaInt32(grabar, n);
        // A source takes at least its 36 fixed bytes and two presence words of 4, so 44: with 440
        // bytes left, more than 10 sources cannot be right.
        if (!grabar && (n < 0 || n > s->GetRestante() / (kTamFuente + 8))) return falla("bad count of ambient sources");
        if (PresenciaTabla(grabar, n > 0, s) != (n > 0)) return falla("ambient sources out of step");
        if (!grabar) g.resize(size_t(n));
        for (FuenteAmbiente& f : g)
            if (f.Serializa(grabar, s)) return falla("a damaged ambient source");
    }
    // Any non-zero byte from the stream becomes 1.
    if (!grabar) cargado = cargado ? 1 : 0;
    return s->HayError() ? falla("a cut ambient sounds' block") : 0;
}
