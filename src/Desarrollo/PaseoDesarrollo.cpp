// The developer walk: one entity walked from place to place by a path tool of its own.
#include "Desarrollo/PaseoDesarrollo.h"

#include "Desarrollo/InformeDesarrollo.h"
#include "Juego/Animacion/AnimadorHumano.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Caminos/TiposMovimiento.h"
#include "Juego/Caminos/TramoCamino.h"
#include "Juego/Caminos/VelocidadMarcha.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// The walk asks as an amphibious ally: floors, water and transfers.
constexpr uint32_t kOpcionesPaseo = 0x103;

// Tests each link before following it, so a missing world, manager set or bank reads as a missing
// place. Empieza, Pide and Serializa all treat null that way.
const Transfer* BuscaLugar(const std::string& nombre) {
    if (!g_Mundo || !g_Mundo->gestoresMapa || !g_Mundo->gestoresMapa->bancoPosiciones) return nullptr;
    return g_Mundo->gestoresMapa->bancoPosiciones->FindTransfer(nombre.c_str());
}

std::string Texto(int64_t v) { return InformeDesarrollo::Entero(v); }
std::string Real(float v) { return InformeDesarrollo::Real(double(v)); }

int32_t TickMision() { return g_Mundo ? int32_t(g_Mundo->tickJuego) : 0; }

// Length word, then the bytes; a load checks the length against the limit and the stream.
bool SerializaNombre(int grabar, std::string& t, size_t maximo, StreamGrabacion* s) {
    // On a save this is the length written; on a load the value is replaced by the one in the
    // stream.
    uint32_t n = uint32_t(t.size());
    s->SerializaUint32(grabar, n);
    if (s->HayError()) return false;
    // On a load this keeps n within b, which has 64 bytes, as the callers pass limits of 31 and
    // 63. A save is not checked here and relies on Configura, or the load that set the walk,
    // having bounded the names.
    if (!grabar && (n == 0 || n > maximo || int64_t(n) > s->GetRestante())) {
        s->MarcaError("saved walk name length out of range");
        return false;
    }
    char b[PaseoDesarrollo::kMaxNombre + 1] = {};
    if (grabar) std::memcpy(b, t.data(), n);
    s->Serializa(grabar, b, int32_t(n));
    if (!grabar) t.assign(b, n);
    return !s->HayError();
}

} // namespace

// Built on the first call; its destructor runs at program exit and releases a tool still held.
PaseoDesarrollo& GetPaseoDesarrollo() {
    static PaseoDesarrollo paseo;
    return paseo;
}

// Leaves informe_ alone, so a report set beforehand survives Configura, which starts by calling
// this.
void PaseoDesarrollo::Reinicia() {
    LiberaTool();
    token_.clear();
    lugares_.clear();
    actual_ = 0;
    configurado_ = empezado_ = activo_ = huboPaseo_ = enTick_ = false;
    estadoFinal_ = 0;
}

bool PaseoDesarrollo::Configura(const std::vector<std::string>& palabras, std::string& error) {
    Reinicia();
    if (palabras.size() < 2) {
        error = "-Camino wants a token and at least one place";
        return false;
    }
    token_ = palabras[0];
    for (size_t i = 1; i < palabras.size(); ++i) {
        const std::string& p = palabras[i];
        // CORRER marks the place before it: "A CORRER B" runs to A and walks to B. A second CORRER
        // in a row fails this test and is refused below, and the word cannot serve as a place
        // name.
        if (p == "CORRER" && !lugares_.empty() && !lugares_.back().corriendo) {
            lugares_.back().corriendo = 1;
            continue;
        }
        if (p == "CORRER") {
            error = "-Camino: CORRER must follow a place";
            return false;
        }
        // Tested before the place is added, so 64 places pass and the next is refused. A load
        // applies the same limits to names and count.
        if (p.size() > kMaxNombre || lugares_.size() >= kMaxLugares) {
            error = "-Camino: too many places or too long a name: " + p;
            return false;
        }
        lugares_.push_back(Lugar{p, 0});
    }
    if (token_.size() > 31) {
        error = "-Camino: token too long: " + token_;
        return false;
    }
    // Set last, so a refused set of words can leave a token and places behind without AntesTick
    // starting a walk from them.
    configurado_ = true;
    return true;
}

// Looks the entity up by token at each call instead of keeping a pointer between ticks; callers
// must handle null.
Bicho* PaseoDesarrollo::GetBicho() const { return token_.empty() ? nullptr : BuscaBicho(token_.c_str()); }

MotorPeaton* PaseoDesarrollo::GetMotor(Bicho* b) const { return b ? dynamic_cast<MotorPeaton*>(b->motor) : nullptr; }

bool PaseoDesarrollo::Empieza() {
    // Set before the checks, so a failed start is not tried again on the next tick.
    empezado_ = true;
    Bicho* b = GetBicho();
    if (!b) {
        std::fprintf(stderr, "kstv2: -Camino: no entity %s\n", token_.c_str());
        return false;
    }
    if (!GetMotor(b)) {
        std::fprintf(stderr, "kstv2: -Camino: %s has no pedestrian motor\n", token_.c_str());
        return false;
    }
    // The places are checked before the tool is made, so a missing third place stops the walk
    // before its first step.
    for (const Lugar& l : lugares_) {
        if (!BuscaLugar(l.nombre)) {
            std::fprintf(stderr, "kstv2: -Camino: no place %s in the position bank\n", l.nombre.c_str());
            return false;
        }
    }
    if (PathTool::Crea(&tool_) || !tool_) {
        std::fprintf(stderr, "kstv2: -Camino: no path tool left for %s\n", token_.c_str());
        // Cleared by hand, so LiberaTool later finds nothing to release from a failed Crea.
        tool_ = nullptr;
        return false;
    }
    // Nonzero means failure for both calls, and SetBicho runs once Init has succeeded.
    if (tool_->Init() || tool_->SetBicho(b)) {
        std::fprintf(stderr, "kstv2: -Camino: the path tool of %s cannot start\n", token_.c_str());
        LiberaTool();
        return false;
    }
    activo_ = huboPaseo_ = true;
    actual_ = 0;
    return true;
}

// Needs actual_ to be below the number of places. The state starts as FALLIDO, so a missing place,
// entity or tool, or a refused request, ends the walk in AntesTick; the CAMINO line is written in
// those cases too.
int32_t PaseoDesarrollo::Pide() {
    const Lugar& l = lugares_[actual_];
    const Transfer* t = BuscaLugar(l.nombre);
    Bicho* b = GetBicho();
    int32_t estado = PathTool::FALLIDO;
    if (t && b && tool_) {
        const PosMundo& p = t->GetPosicion();
        const float punto[3] = {p.x, p.y, p.z};
        const float velocidad = GetVelocidadMarcha(b, l.corriendo ? 1 : 0);
        if (tool_->PideCamino(p.poligono, punto, velocidad, TMOV_ALIADO_ANFIBIO, l.corriendo, kOpcionesPaseo, 0.0f,
                              0) == 0)
            estado = tool_->GetEstado();
    }
    std::string nodos = "0", tipos = "-", longitud = Real(0.0f);
    if (tool_ && tool_->GetTramo() && tool_->GetTramo()->listo && tool_->GetTramo()->cabeza.objeto) {
        TramoCamino* tramo = tool_->GetTramo();
        // A path has one node more than segments: 3 segments give 4 nodes. The loop stops at a
        // null entry, so fewer types than nodes may be listed.
        const uint32_t n = tramo->numSegmentos + 1;
        nodos = Texto(n);
        tipos.clear();
        for (uint32_t k = 0; k < n; ++k) {
            const NodoCamino* e = tramo->GetEntrada(k);
            if (!e) break;
            if (k) tipos += ',';
            tipos += Texto(e->tipo);
        }
        // The dash keeps the column filled, since the fields of the line are separated by spaces.
        if (tipos.empty()) tipos = "-";
        longitud = Real(tramo->GetLongitud());
    }
    if (informe_)
        informe_->Linea("CAMINO " + Texto(TickMision()) + " " + token_ + " " + l.nombre + " " + Texto(estado) + " " +
                        nodos + " " + tipos + " " + longitud);
    return estado;
}

// Releases the tool, so callers read its state first and pass it in. huboPaseo_ stays set, which
// lets Fin report the walk from estadoFinal_.
void PaseoDesarrollo::Termina(int32_t estado) {
    estadoFinal_ = estado;
    activo_ = false;
    LiberaTool();
}

void PaseoDesarrollo::AntesTick() {
    enTick_ = false;
    if (!g_Mundo) return;
    if (configurado_ && !empezado_) {
        if (!Empieza()) {
            configurado_ = false;
            return;
        }
        // Set before the first request, so TrasTick still writes this tick's PASEO line if the
        // walk ends at once.
        enTick_ = true;
        int32_t e = Pide();
        // A request can answer that the place is already reached, so the next one is asked for in
        // the same tick. The loop stops on the last place, and the code below then moves actual_
        // past it to leave none remaining.
        while (activo_ && e == PathTool::LLEGADO && actual_ + 1 < lugares_.size()) {
            ++actual_;
            e = Pide();
        }
        if (e == PathTool::FALLIDO) return Termina(e);
        if (e == PathTool::LLEGADO) {
            actual_ = lugares_.size();
            return Termina(e);
        }
        // The tool is not stepped on the starting tick; Actualiza first runs on the next one.
        return;
    }
    if (!activo_ || !tool_) return;
    enTick_ = true;
    tool_->Actualiza();
    int32_t e = tool_->GetEstado();
    // Asks again for the same place, as actual_ has not moved.
    if (e == PathTool::REPLANIFICAR) e = Pide();
    while (e == PathTool::LLEGADO) {
        // With three places, reaching the last makes actual_ 3 and ends the walk with none left.
        // After a failure actual_ stays on the place that failed, so FIN counts it among the
        // remaining.
        if (++actual_ >= lugares_.size()) return Termina(e);
        e = Pide();
    }
    if (e == PathTool::FALLIDO) Termina(e);
}

void PaseoDesarrollo::TrasTick() {
    if (!enTick_) return;
    // Cleared at once, so one AntesTick gives at most one PASEO line.
    enTick_ = false;
    Bicho* b = GetBicho();
    if (!b || !informe_) return;
    const MotorPeaton* m = GetMotor(b);
    const char* animacion = "-";
    if (const auto* h = dynamic_cast<const AnimadorHumano*>(b->animador)) {
        const CamposHumano& c = h->GetCampos();
        if (c.estado == HUMANO_AVANCE)
            if (const char* n = GetNombreAnimacion(GetAnimacionAvance(c.avanceActual))) animacion = n;
    }
    informe_->Linea("PASEO " + Texto(TickMision()) + " " + Real(b->pos[0]) + " " + Real(b->pos[1]) + " " +
                    Real(b->pos[2]) + " " + Texto(b->escenario) + " " +
                    Texto(b->poligono ? b->poligono->GetIndice() : -1) + " " + Texto(m ? m->estadoFisico : -1) + " " +
                    Texto(m ? m->postura : -1) + " " + Texto(m ? m->actividad : -1) + " " + animacion);
}

void PaseoDesarrollo::Fin() {
    if (!huboPaseo_ || !informe_) return;
    Bicho* b = g_Mundo ? GetBicho() : nullptr;
    // A walk still going reports the tool's present state; an ended one has no tool, so the state
    // kept by Termina is used.
    const int32_t estado = activo_ && tool_ ? tool_->GetEstado() : estadoFinal_;
    const float x = b ? b->pos[0] : 0.0f, y = b ? b->pos[1] : 0.0f, z = b ? b->pos[2] : 0.0f;
    informe_->Linea("FIN " + Texto(TickMision()) + " " + token_ + " " + Real(x) + " " + Real(y) + " " + Real(z) + " " +
                    Texto(b ? b->escenario : -1) + " " + Texto(b && b->poligono ? b->poligono->GetIndice() : -1) + " " +
                    Texto(estado) + " " + Texto(int64_t(GetRestantes())));
}

void PaseoDesarrollo::MisionCerrada() {
    // The state is read as the argument, before Termina releases the tool. Clearing enTick_
    // afterwards keeps a later TrasTick from reporting on the closed mission.
    if (activo_) Termina(tool_ ? tool_->GetEstado() : PathTool::PARADO);
    enTick_ = false;
}

void PaseoDesarrollo::LiberaTool() {
    if (!tool_) return;
    // The delete below relies on Destruye nulling tool_ once it has freed the tool; deleting null
    // does nothing.
    PathTool::Destruye(&tool_);
    // A tool the table no longer holds (its mission already gone) is freed here.
    delete tool_;
    tool_ = nullptr;
}

// Returns 0 on success and 1 on failure. Both directions must keep the same order: token, count,
// places with their run bytes, then the tool.
int PaseoDesarrollo::Serializa(int grabar, StreamGrabacion* s) {
    if (grabar) {
        if (!activo_ || !tool_) {
            s->MarcaError("no walk to save");
            return 1;
        }
        uint32_t n = uint32_t(GetRestantes());
        if (!SerializaNombre(1, token_, 31, s)) return 1;
        s->SerializaUint32(1, n);
        // The places already reached are left out, so a load starts at index 0: with 5 places and
        // actual_ at 2, three are saved and the third becomes the first.
        for (size_t i = actual_; i < lugares_.size(); ++i) {
            if (!SerializaNombre(1, lugares_[i].nombre, kMaxNombre, s)) return 1;
            s->SerializaUint8(1, lugares_[i].corriendo);
        }
        return tool_->Serializa(1, s) || s->HayError() ? 1 : 0;
    }
    // A load replaces whatever walk was set.
    LiberaTool();
    activo_ = false;
    std::string token;
    uint32_t n = 0;
    if (!SerializaNombre(0, token, 31, s)) return 1;
    s->SerializaUint32(0, n);
    if (s->HayError()) return 1;
    // Each place takes at least a length word, a byte and a name byte.
    if (n == 0 || n > kMaxLugares || int64_t(n) * 6 > s->GetRestante()) {
        s->MarcaError("saved walk place count out of range");
        return 1;
    }
    // The count has been bounded before it sizes the vector: 10 places, for instance, need at
    // least 60 bytes left in the stream.
    std::vector<Lugar> lugares(n);
    for (Lugar& l : lugares) {
        if (!SerializaNombre(0, l.nombre, kMaxNombre, s)) return 1;
        s->SerializaUint8(0, l.corriendo);
        if (s->HayError()) return 1;
        if (l.corriendo > 1) {
            s->MarcaError("saved walk run byte out of range");
            return 1;
        }
    }
    // Until tool_ takes it over, this pointer is owned here and has to be deleted by hand on
    // failure.
    PathTool* tool = new (std::nothrow) PathTool;
    if (!tool) {
        s->MarcaError("no memory for the saved walk");
        return 1;
    }
    if (tool->Serializa(0, s) || s->HayError()) {
        delete tool;
        if (!s->HayError()) s->MarcaError("saved walk path tool");
        return 1;
    }
    // Stored before the checks below, because GetBicho works from token_ and LiberaTool from
    // tool_.
    token_ = token;
    lugares_ = std::move(lugares);
    actual_ = 0;
    tool_ = tool;
    Bicho* b = GetBicho();
    bool ok = b && GetMotor(b);
    for (const Lugar& l : lugares_) ok = ok && BuscaLugar(l.nombre);
    if (!ok) {
        LiberaTool();
        s->MarcaError("saved walk names an entity or place the mission lacks");
        return 1;
    }
    // A tool that came back without an entity is bound to the one found by token; if that fails
    // the load fails.
    if (!tool_->GetBicho() && tool_->SetBicho(b)) {
        LiberaTool();
        s->MarcaError("saved walk path tool without its entity");
        return 1;
    }
    // empezado_ keeps AntesTick from calling Empieza, which would make a second tool, so the next
    // tick goes straight to stepping this one.
    configurado_ = empezado_ = activo_ = huboPaseo_ = true;
    return 0;
}
