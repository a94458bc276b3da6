// Script groups: their program, their members' launches, their handlers and their saved form.
#include "Juego/Mision/GrupoScript.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <utility>

namespace {

// CUALQUIERA, one member, active ones: for launches that name no criterion.
const CriterioSeleccion& CriterioPorDefecto() {
    // Built once, on first use, so callers may keep the reference for as long as the program runs.
    static const CriterioSeleccion c = [] {
        CriterioSeleccion d;
        d.clase = CriterioSeleccion::CUALQUIERA;
        d.cant = 1;
        d.flags = CriterioSeleccion::kActivos;
        return d;
    }();
    return c;
}

} // namespace

// The members need their way back to the group, and the variables start without shared ones until
// Load supplies them.
GrupoScript::GrupoScript() {
    miembros.grupo = this;
    variables.Init(nullptr);
}

GrupoScript::~GrupoScript() = default;

// The first of three stages: name, configurable flags and variables. Init_ScriptDeGrupo then reads
// members, scripts and program, and InitScripts resolves the names among them. A failure here
// leaves valido at 0, which makes the second stage refuse the group.
int GrupoScript::Load(const NodoMsb* nodo, int32_t indice, const Variables* compartidas) {
    scripts_.clear();
    programa.Free();
    flagsConfigurables.clear();
    cargado = 1;
    numero = indice;
    variables.Init(compartidas);
    int r = 0;
    const NodoMsb* n = nodo ? nodo->FindTag("NOMBRE") : nullptr;
    if (n) {
        char texto[32] = {};
        n->CopyCadena(texto, int32_t(sizeof texto));
        nombre = texto;
    } else {
        nombre.assign(1, ' '); // assign(const char*) trips a false -Wrestrict at -O3
        std::fprintf(stderr, "script group without NOMBRE\n");
        r = 1;
    }
    // A null node has already set r to 1 through the missing name, so the uses of it below are
    // reached only with a real node.
    if (r == 0) r = LoadFlagsConfigurables(nodo);
    if (r == 0 && nodo->FindTag("VARIABLES")) {
        r = variables.Load(nodo, false, compartidas, false);
        if (r) std::fprintf(stderr, "group %s: bad VARIABLES\n", nombre.c_str());
    }
    valido = r == 0 ? 1 : 0;
    fallido = r == 0 ? 0 : 1;
    return r;
}

int GrupoScript::LoadFlagsConfigurables(const NodoMsb* nodo) {
    flagsConfigurables.clear();
    const NodoMsb* lista = nodo ? nodo->FindTag("FLAGS_CONFIGURABLES_EP") : nullptr;
    if (!lista) return 0;
    const int32_t n = lista->GetNumElementos();
    if (n > kMaxFlagsConfigurables) {
        std::fprintf(stderr, "group %s: more than %d configurable flags\n", nombre.c_str(), kMaxFlagsConfigurables);
        return 1;
    }
    for (int32_t i = 0; i < n; i++) {
        char texto[32] = {};
        // A null element still adds an empty name, which keeps later flags in their places;
        // GetMascaraFlag derives each bit from the position.
        if (const NodoMsb* e = lista->GetElemento(i)) e->CopyCadena(texto, int32_t(sizeof texto));
        flagsConfigurables.emplace_back(texto);
    }
    return 0;
}

// Runs only on a group that Load accepted. With mantenerMiembros the present members stay and
// MIEMBROS is not read, while scripts are still appended and the program is read again.
int GrupoScript::Init_ScriptDeGrupo(const NodoMsb* nodo, bool mantenerMiembros) {
    if (!valido || !nodo) return 1;
    int r = 0;
    grupoAsesino = -1;
    if (const NodoMsb* a = nodo->FindTag("GRUPO_ASESINO")) {
        char texto[32] = {};
        a->CopyCadena(texto, int32_t(sizeof texto));
        if (GestorGruposScript* gestor = GetGestorGruposScript()) gestor->GetGrupo(texto, &grupoAsesino);
    }
    if (!mantenerMiembros) {
        miembros.Free();
        // Set again after Free, before the members are loaded, so they can reach their group.
        miembros.grupo = this;
        if (const NodoMsb* m = nodo->FindTag("MIEMBROS"); m && miembros.Load(m) != 0) r = 1;
    }
    // Scripts are added before programa.Load receives this group, so their numbers are already
    // settled by then.
    if (const NodoMsb* lista = nodo->FindTag("SCRIPTS"); lista && r == 0) {
        for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
            if (!CargaScript(lista->GetElemento(i))) {
                r = 1;
                break;
            }
        }
    }
    if (r == 0) {
        const NodoMsb* p = nodo->FindTag("SCRIPT_DE_GRUPO");
        if (!p) {
            std::fprintf(stderr, "group %s: no SCRIPT_DE_GRUPO\n", nombre.c_str());
            r = 1;
        } else if (programa.Load(this, p, nombre.c_str()) != 0) {
            r = 1;
        }
    }
    // Starts from none on every call, and the list is read only while nothing has failed. An
    // unknown name fails the group, though the remaining names are still gone through.
    flagsPublicos = 0;
    if (const NodoMsb* f = nodo->FindTag("FLAGS_ESTADO_PUBLICO"); f && r == 0) {
        for (int32_t i = 0; i < f->GetNumElementos(); i++) {
            if (TestNombreElemento(f, i, "TODOS_MIEMBROS_MUERTOS")) {
                flagsPublicos |= TODOS_MIEMBROS_MUERTOS;
            } else {
                std::fprintf(stderr, "group %s: unknown public flag\n", nombre.c_str());
                r = 1;
            }
        }
    }
    valido = r == 0 ? 1 : 0;
    fallido = r == 0 ? 0 : 1;
    return r;
}

// Each stage runs only if the one before gave 0. A group that is not loaded, or has already
// failed, answers 0 and is left alone.
int GrupoScript::InitScripts() {
    if (!cargado || fallido) return 0;
    int r = 0;
    for (auto& s : scripts_) {
        if ((r = s->Resuelve()) != 0) break;
    }
    if (r == 0) r = programa.Resuelve();
    if (r == 0) r = miembros.Resuelve();
    if (r == 0) r = variables.Valida();
    // Only a result of 1 marks the group as failed; any other value goes back to the caller with
    // the group still running.
    if (r == 1) {
        std::fprintf(stderr, "group %s: a name does not resolve; the group fails\n", nombre.c_str());
        fallido = 1;
    }
    return r;
}

// Walks the whole program, not just the commands reached so far, so the group hears an event
// before the command that waits for it runs. Type 0 is the event condition. The receiver test
// stops two commands on the same event from registering the group twice.
void GrupoScript::RegistraEventos() {
    Mision* m = g_Mundo ? g_Mundo->mision : nullptr;
    if (!cargado || fallido || !m) return;
    for (int32_t c = 0; c < programa.GetNumOrdenes(); c++) {
        const CondicionGrupo* k = programa.GetCondicion(c);
        if (!k || k->tipo != 0) continue;
        const int32_t codigo = int32_t(k->GetValor());
        if (!m->IsReceptorEventoGrupo(codigo, this)) m->AddReceptorEventoGrupo(codigo, this);
    }
}

void GrupoScript::AddPeticion(const PeticionGrupo& p) {
    // While Update serves the queue, new requests are dropped: adding one would invalidate the
    // walk over the vector.
    if (fallido || sirviendo_) return;
    peticiones.push_back(p);
}

// One tick, in a fixed order: member states, queued launches, the group's program, the public flag
// and last the ON handlers. A handler set by the program in this tick can therefore fire in the
// same tick.
void GrupoScript::Update() {
    if (refrescarMiembros) {
        miembros.RefrescaEstados();
        refrescarMiembros = 0;
    }
    if (!peticiones.empty()) {
        // Queued launches carry -1 as their command, because no line of the program asked for
        // them.
        sirviendo_ = true;
        for (const PeticionGrupo& p : peticiones)
            LanzaScriptEnMiembro(p.numScript, p.miembro, -1, p.mantenerAnterior, p.argumentos.get());
        peticiones.clear();
        sirviendo_ = false;
    }
    if (!fallido) {
        if (!iniciado) {
            // With pasoSiguiente at 0, the first Paso begins at command 0 itself instead of moving
            // past it.
            comandoActual = 0;
            pasoSiguiente = 0;
            contadorMata = programa.contadorDisparosMata;
            miembros.RefrescaEstados();
            iniciado = 1;
        }
        if (esperando) {
            if (tipoEspera == 0) {
                // A wait of 3 ticks counts 2, 1, 0 over the next three updates, and the program
                // goes on in the fourth, because the tick that ends a wait runs no command. A wait
                // of type 1 has no branch here and is broken only by an ON jump.
                ticksEspera--;
                if (ticksEspera <= 0) esperando = 0;
            } else if (tipoEspera == 2) {
                if (condicionEspera && condicionEspera->Cumplida()) esperando = 0;
            }
            if (!esperando) tipoEspera = -1;
        } else {
            // A program that keeps acting without ever waiting would hold the tick for good.
            for (int32_t pasos = 0; !esperando && !terminado && !fallido; pasos++) {
                if (pasos >= ProgramaGrupo::kMaxPasosInstantaneos) {
                    std::fprintf(stderr, "group %s: its program acts without waiting; the group fails\n",
                                 nombre.c_str());
                    fallido = 1;
                    break;
                }
                Paso();
            }
        }
    }
    if (flagsPublicos & TODOS_MIEMBROS_MUERTOS) {
        // Worked out afresh each tick, so the flag is taken away again if a member becomes active.
        if (miembros.TodosInactivos())
            flagsEstado |= TODOS_MIEMBROS_MUERTOS;
        else
            flagsEstado &= ~TODOS_MIEMBROS_MUERTOS;
    }
    CompruebaOn();
}

// Runs one command. pasoSiguiente at 0 means comandoActual is a place to start from and has not
// been run; at 1 it has been run and the program moves on from it.
void GrupoScript::Paso() {
    if (pasoSiguiente) {
        comandoActual = programa.Siguiente(comandoActual);
    } else {
        comandoActual = programa.Avanza(comandoActual);
        pasoSiguiente = 1;
    }
    // A negative index means no command to run could be found, and the group stops for good.
    if (comandoActual < 0) {
        std::fprintf(stderr, "group %s: its program runs away; the group fails\n", nombre.c_str());
        fallido = 1;
        return;
    }
    const int32_t c = comandoActual;
    switch (programa.GetTipo(c)) {
        case CG_ESPERAR_TIEMPO:
            ticksEspera = programa.GetTicks(c);
            tipoEspera = 0;
            esperando = 1;
            break;
        case CG_ESPERAR_INFINITO:
            tipoEspera = 1;
            esperando = 1;
            break;
        case CG_ESPERAR_CONDICION:
            // The condition is kept for Update, which polls it each tick, and for OnEvento, which
            // can end the wait at once.
            condicionEspera = programa.GetCondicion(c);
            tipoEspera = 2;
            esperando = 1;
            break;
        case CG_LANZAR_SCRIPT: LanzaScript(c); break;
        case CG_FINALIZAR_SCRIPT: FinalizaScript(c); break;
        case CG_LANZAR_EVENTO:
            if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(int32_t(programa.GetEvento(c)));
            break;
        case CG_ON_GOTO:
        case CG_ON_GOSUB:
            if (numManejadores >= kMaxManejadores) {
                std::fprintf(stderr, "group %s: more than %d ON_GOTO or ON_GOSUB at once; refused\n", nombre.c_str(),
                             kMaxManejadores);
                break;
            }
            // Only registers the handler; the program goes on with the next command, and
            // CompruebaOn tests the condition at the end of each tick.
            manejadores[numManejadores++] = ManejadorOn{c, 0, programa.GetCondicion(c)};
            break;
        case CG_FIN: terminado = 1; break;
        case CG_ACTIVA_FLAGS: flagsEstado |= programa.GetFlags(c); break;
        case CG_DESACTIVA_FLAGS: flagsEstado &= ~programa.GetFlags(c); break;
        case CG_SET_FLAG_INTENDENCIA:
            if (g_Mundo && g_Mundo->mision && g_Mundo->mision->GetFlags())
                g_Mundo->mision->GetFlags()->SetValor(programa.GetTexto(c), 1);
            break;
        case CG_NOTIFICA_APLICACION:
            if (ServiciosPartida* servicios = GetServiciosPartida()) servicios->NotificaEvento(programa.GetTexto(c));
            break;
        case CG_ELIMINA_ON_GOTOGOSUB: EliminaOn(c); break;
        default: break;
    }
}

// The command's own criterion comes first. If it launches on nobody, the script's criterion is
// tried only when the command allows it. A command without a criterion goes straight to the
// script's, or to the default when the script has none.
bool GrupoScript::LanzaScript(int32_t comando) {
    const int32_t script = programa.GetScript(comando);
    const Script* s = GetScript(script);
    const CriterioSeleccion* propio = s && s->criterio ? s->criterio.get() : &CriterioPorDefecto();
    const CriterioSeleccion* delComando = programa.GetCriterio(comando);
    if (!delComando) return LanzaEnSeleccion(script, *propio, comando);
    const bool lanzado = LanzaEnSeleccion(script, *delComando, comando);
    if (!lanzado && programa.GetUsarCriselbiScriptSino(comando)) return LanzaEnSeleccion(script, *propio, comando);
    return lanzado;
}

// Tries every chosen member even after a failure, and answers true if at least one of them started
// the script.
bool GrupoScript::LanzaEnSeleccion(int32_t script, const CriterioSeleccion& criterio, int32_t comando) {
    std::vector<RefMiembro> elegidos;
    miembros.Selecciona(criterio, elegidos, nullptr);
    bool alguno = false;
    for (const RefMiembro& m : elegidos) {
        if (LanzaScriptEnMiembro(script, m, comando, 0, nullptr)) alguno = true;
    }
    return alguno;
}

bool GrupoScript::LanzaScriptEnMiembro(int32_t script, const RefMiembro& miembro, int32_t comando,
                                       uint8_t mantenerAnterior, const ListaValoresScript* argumentos) {
    if (miembro.clase != 0 && miembro.clase != 1) return false;
    Referenciable* objeto = miembro.GetObjeto();
    if (!objeto) return false;
    // The request lives on this stack frame, so the receiver must copy what it needs and set
    // iniciada before NotifyEvento returns.
    PeticionScript p;
    p.programa = GetScript(script);
    p.grupo = this;
    p.argumentos = argumentos;
    p.valor = comando;
    p.mantenerAnterior = mantenerAnterior;
    // A negative command has no line in the program to ask, so a queued request never has this
    // set.
    p.aTodaCosta = comando >= 0 && programa.GetATodaCosta(comando) ? 1 : 0;
    objeto->NotifyEvento(kEventoLanzaScript, reinterpret_cast<intptr_t>(&p));
    // A creature a script made act stays marked for the soldiers who meet him.
    if (p.iniciada && miembro.clase == 0 && miembro.bicho) miembro.bicho->actuoScript = 1;
    return p.iniciada != 0;
}

void GrupoScript::FinalizaScript(int32_t comando) {
    const CriterioSeleccion* criterio = programa.GetCriterio(comando);
    std::vector<RefMiembro> elegidos;
    miembros.Selecciona(criterio ? *criterio : CriterioPorDefecto(), elegidos, nullptr);
    for (const RefMiembro& m : elegidos) {
        Referenciable* objeto = m.clase == 0 || m.clase == 1 ? m.GetObjeto() : nullptr;
        if (!objeto) continue;
        objeto->NotifyEvento(kEventoParaScript, 0);
        EntradaMiembro* e = miembros.GetEntrada(miembros.GetIndiceRef(m));
        // Copied after the stop has been delivered, so the entry takes the value as it stands once
        // the member has reacted.
        if (e && e->estado) e->refScript.programaActual = e->estado->programaAnterior;
    }
}

// A wait on this event ends immediately, but a handler is only marked: its jump is left to
// CompruebaOn, so it does not move the program in the middle of a command. The cast is valid
// because the test before it admits only conditions of type 0.
void GrupoScript::OnEvento(uint32_t id) {
    auto esDeEvento = [id](CondicionGrupo* c) { return c && c->tipo == 0 && c->GetValor() == id; };
    if (esperando && tipoEspera == 2 && esDeEvento(condicionEspera)) {
        esperando = 0;
        tipoEspera = -1;
    }
    for (int32_t i = 0; i < numManejadores; i++) {
        if (esDeEvento(manejadores[i].condicion))
            static_cast<CondicionGrupoEvento*>(manejadores[i].condicion)->ocurrido = 1;
    }
}

// Handlers fire once: whether it jumped or was marked for removal, a handler leaves the list. If
// two jump in the same pass, the later one decides where the program continues.
void GrupoScript::CompruebaOn() {
    for (int32_t i = 0; i < numManejadores;) {
        ManejadorOn& h = manejadores[i];
        const bool dispara = h.eliminar || (h.condicion && h.condicion->Cumplida());
        if (!dispara) {
            i++;
            continue;
        }
        const int32_t tipo = programa.GetTipo(h.comando);
        if (!h.eliminar && (tipo == CG_ON_GOTO || tipo == CG_ON_GOSUB)) {
            const int32_t destino = programa.ActivaOn(h.comando, comandoActual);
            // A negative target leaves the program where it was, but the handler is still used up.
            if (destino >= 0) {
                comandoActual = destino;
                // The target has not been run yet, so the next Paso must start at it, and any wait
                // in progress is abandoned.
                pasoSiguiente = 0;
                esperando = 0;
                tipoEspera = -1;
            }
        }
        // The last handler fills the gap and the index stays put, so the moved one is tested too.
        // If A fires in A, B, C, the list becomes C, B and C is next.
        manejadores[i] = manejadores[numManejadores - 1];
        manejadores[numManejadores - 1] = ManejadorOn();
        numManejadores--;
    }
}

// Finds the first ON command with this label and marks its registered handlers, which CompruebaOn
// removes at the end of the tick. If that command has not run yet, there is nothing to mark and it
// can still register later.
void GrupoScript::EliminaOn(int32_t comando) {
    const char* etiqueta = programa.GetTexto(comando);
    for (int32_t c = 0; c < programa.GetNumOrdenes(); c++) {
        const int32_t tipo = programa.GetTipo(c);
        if ((tipo != CG_ON_GOTO && tipo != CG_ON_GOSUB) || !IgualTextoSinCaso(programa.GetEtiqueta(c), etiqueta))
            continue;
        for (int32_t i = 0; i < numManejadores; i++) {
            if (manejadores[i].comando == c) manejadores[i].eliminar = 1;
        }
        return;
    }
}

// The script is given the number it will hold in the list. One that fails to load is destroyed
// here and never joins the list, so the next takes that number.
Script* GrupoScript::CargaScript(const NodoMsb* nodo) {
    auto s = std::make_unique<Script>();
    if (s->Load(this, nodo, int32_t(scripts_.size()), &variables) != 0) return nullptr;
    return AddScript(std::move(s));
}

// Takes ownership. A script's number is its index in the list, and its variables get the group's
// as parent unless they already have one. The returned pointer survives later additions, since the
// vector moves only the owning pointers.
Script* GrupoScript::AddScript(std::unique_ptr<Script> s) {
    s->grupo = this;
    s->numero = int32_t(scripts_.size());
    if (s->variables && !s->variables->padre) s->variables->padre = &variables;
    scripts_.push_back(std::move(s));
    return scripts_.back().get();
}

Script* GrupoScript::GetScript(int32_t n) const {
    return n >= 0 && size_t(n) < scripts_.size() ? scripts_[size_t(n)].get() : nullptr;
}

int32_t GrupoScript::GetNumScript(const char* n) const {
    for (size_t i = 0; i < scripts_.size(); i++) {
        if (IgualTextoSinCaso(scripts_[i]->nombre, n)) return int32_t(i);
    }
    return -1;
}

int32_t GrupoScript::GetIndiceScript(const Script* s) const {
    for (size_t i = 0; i < scripts_.size(); i++) {
        if (scripts_[i].get() == s) return int32_t(i);
    }
    return -1;
}

uint32_t GrupoScript::GetMascaraFlag(const char* n) const {
    for (size_t i = 0; i < flagsConfigurables.size() && i < 20; i++) {
        // Configurable flags take bits 12 to 31: the first gives 1 << 12 = 4096 and the twentieth
        // takes bit 31. That is why no more than 20 names are looked at; an unknown name gives an
        // empty mask.
        if (IgualTextoSinCaso(flagsConfigurables[i].c_str(), n)) return 1u << (12 + i);
    }
    return 0;
}

// Null until both the world and its map managers exist, so callers must test the result.
GestorGruposScript* GetGestorGruposScript() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->gruposScript.get() : nullptr;
}
