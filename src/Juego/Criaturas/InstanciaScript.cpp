// Script instances: starting, stepping, nesting, interruption and the saved form.
#include "Juego/Criaturas/InstanciaScript.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Criaturas/LecturaScript.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/GrupoScript.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/TablaAliasNombres.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/Opciones.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Steps a script's statements on behalf of a creature or a group. Start loads a request and
// Ejecuta carries out immediate statements until it reaches an action, where the script waits
// while outside code reads the statement through GetCodigo and the GetArg methods. Run steps past
// that action and, when a script ends, takes the interrupted one back from marcos. Recontinua
// instead returns to the stored resume label. programa, sentencia and variables belong together:
// the arguments of a statement are looked up through all three. The functions at the end save the
// instance, its stacked callers and then the running script.
constexpr int32_t kEventoNoControlableChusma = 221;
constexpr float kVolumenScript = 0.75f;
// Binary angle units per radian (a value of 1/pi a little below the exact one).
constexpr double kUnidadesPorRadian = 683565256.5545;

void LanzaEventoMision(uint32_t codigo) {
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(int32_t(codigo));
}

// The scenario of a polygon's sector; -1 when the sector is not the world's.
int32_t EscenarioDe(PoligonoSuelo* p) {
    // The world must hold this very sector at its index before the index is handed out, so a
    // sector outside the world's table cannot pass for a scenario number.
    Sector* s = p ? p->GetSector() : nullptr;
    if (!s || !g_Mundo || s->indice < 0 || g_Mundo->GetSector(uint32_t(s->indice)) != s) return -1;
    return s->indice;
}

// The value of a slot when it is of that type; null otherwise.
template <class T> T* ValorDe(Variable* v, int32_t tipo) {
    // The tipo test is what makes the static_cast valid; the callers pair each tag with its value
    // class.
    return v && v->valor && v->valor->tipo == tipo ? static_cast<T*>(v->valor.get()) : nullptr;
}

// A text value's text; empty for any other value.
const char* TextoDe(Variable* v) {
    const ValorCadena* c = ValorDe<ValorCadena>(v, TDS_CADENA);
    return c ? c->texto : "";
}

uint32_t CodigoDe(Variable* v) { return CodigoCuatro(TextoDe(v)); }

bool BoolDe(Variable* v) {
    const ValorBool* b = ValorDe<ValorBool>(v, TDS_BOOL);
    return b && b->valor;
}

// The creature of a member value (kind 0); null otherwise.
Bicho* BichoDeMiembro(Variable* v) {
    const ValorMiembro* m = ValorDe<ValorMiembro>(v, TDS_MIEMBRO);
    return m && m->ref.clase == 0 ? m->ref.bicho : nullptr;
}

// Immediate statements carried out here.
enum : int32_t {
    // These ids count up from 16 to 34 and are compared with the id of the statement, so inserting
    // one in the middle would shift all those after it. The last three are waiting actions with
    // explicit numbers.
    SENT_GLOG = 16,
    SENT_ACTIVA_FLAGS,
    SENT_DESACTIVA_FLAGS,
    SENT_BREAKPOINT,
    SENT_LANZAR_SCRIPT,
    SENT_LANZAR_SCRIPT_NOMBRE,
    SENT_SET_ETIQ_RECONTINUAR,
    SENT_SET_POS_RECONTINUAR,
    SENT_QUITA_POS_RECONTINUAR,
    SENT_ACTUALIZAR_POS_RECONTINUAR,
    SENT_NOTIFICA_APLICACION,
    SENT_LANZA_EVENTO,
    SENT_LANZA_WAV_STREAM,
    SENT_LANZA_WAV,
    SENT_LANZA_WAV_POS,
    SENT_LANZA_WAV_BICHO,
    SENT_SET_NO_CONTROLABLE_CHUSMA,
    SENT_SET_EVENTO_INTERRUPCION,
    SENT_ACTIVA_FLAGS_GRUPO,
    SENT_IRAPOS = 37,
    SENT_IRAPOSP = 38,
    SENT_ENGANCHA_POSICION = 39,
};

// The 8-byte head of a saved table: its count, which must be the declared one on load, and a
// parent presence word.
int SerializaCabeceraVariables(Variables& v, int grabar, StreamGrabacion* s) {
    // n begins as the declared count, so the comparison below can fail only after a load has
    // overwritten it. The parent word is read and dropped; the callers link the parent again
    // themselves.
    int32_t n = v.GetNumero();
    int32_t conPadre = v.padre ? 1 : 0;
    s->SerializaInt32(grabar, n);
    s->SerializaInt32(grabar, conPadre);
    if (s->HayError()) return 1;
    if (n != v.GetNumero()) {
        s->MarcaError("script variables: the saved count is not the declared one");
        return 1;
    }
    return 0;
}

// A fresh table for a script: a copy of its declarations, or an empty one for a simple script.
std::unique_ptr<Variables> TablaPara(const Script* programa) {
    // Each start gets its own table, so what a script assigns does not land in the table of its
    // declarations. The result is never null, which lets callers pass variables.get() on without a
    // test.
    auto v = std::make_unique<Variables>();
    v->Init(nullptr);
    if (programa && !programa->simple && programa->variables) (void)v->Copia(*programa->variables);
    return v;
}

} // namespace

// Brings the instance to its blank state, releasing the old objects first. The -1 values mean no
// statement and no resume variable, and creado is set last, once the result, member and table
// exist.
int InstanciaScript::Recrea() {
    if (creado) Destroy();
    creado = 0;
    terminado = 0;
    actualizarPos = actualizarEtiq = marcarEspera = 1;
    eventoInterrupcion = 0;
    flags = 0;
    angulo = 0;
    sentencia = -1;
    valor = 0;
    numMarcos = 0;
    indicePosRecontinuar = indiceEtiqRecontinuar = -1;
    etiqRecontinuar = 0;
    reservado = 0;
    posicion[0] = posicion[1] = posicion[2] = 0.0f;
    poligono = nullptr;
    posRecontinuar = nullptr;
    dentroDe = nullptr;
    programa = nullptr;
    for (MarcoScript& m : marcos) m = MarcoScript();
    resultado = std::make_unique<ResultadoScript>();
    miembro = std::make_unique<RefMiembro>();
    variables = TablaPara(nullptr);
    creado = 1;
    return 0;
}

// Leaves resultado, miembro and variables null, which is why the setters below test them.
void InstanciaScript::Destroy() {
    resultado.reset();
    miembro.reset();
    variables.reset();
    for (MarcoScript& m : marcos) m.variables.reset();
    numMarcos = 0;
}

// Start copies the member into the script's Yo variable, so it has to be set beforehand; a later
// change here does not reach the Yo of a script already running.
void InstanciaScript::SetYo(Bicho* b) {
    if (miembro) miembro->SetCriatura(b);
}

void InstanciaScript::SetGrupo(Ente* e) {
    if (miembro) miembro->SetEnte(e);
}

void InstanciaScript::ResetCreatura() {
    if (miembro) miembro->Vacia();
}

// Mirrors the resume position into the script's own PosRecontinuar variable. Simple scripts and
// scripts without that variable are passed over, as the index is then -1.
void InstanciaScript::SetVariablePos(EntradaNombre* p) {
    if (Simple() || !variables || indicePosRecontinuar < 0) return;
    if (ValorPosPredef* v = ValorDe<ValorPosPredef>(variables->GetValor(indicePosRecontinuar), TDS_POSPREDEF))
        v->entrada = p;
}

void InstanciaScript::SetVariableEtiq(int32_t e) {
    if (Simple() || !variables || indiceEtiqRecontinuar < 0) return;
    if (ValorEtiqueta* v = ValorDe<ValorEtiqueta>(variables->GetValor(indiceEtiqRecontinuar), TDS_ETIQUETA))
        v->destino = e;
}

// Gives -1 without a program or a valid statement, and Ejecuta takes any negative class as the
// end.
int32_t InstanciaScript::ClaseActual() const {
    const DescSentencia* d = programa ? programa->GetInstruccion(sentencia) : nullptr;
    return d ? d->clase : -1;
}

// Records the ending program and its value before clearing them. The group's flags also have to be
// raised here, while programa still leads to the group, and that happens only if the member is
// inactive.
void InstanciaScript::ParaPrograma() {
    resultado->programaActual = nullptr;
    resultado->programaAnterior = programa;
    resultado->valorAnterior = valor;
    resultado->reservado = -1;
    terminado = 1;
    if (programa && programa->grupo && miembro && miembro->IsInactivo()) {
        programa->grupo->flagsEstado |= programa->flagsAlMorir;
    }
    programa = nullptr;
    variables = TablaPara(nullptr);
}

// Returns 1 when a program was started and 0 when the request carried none. The request is marked
// as started in both cases.
uint8_t InstanciaScript::Start(PeticionScript& r, ResultadoScript* o) {
    if (!creado) Recrea();
    if (programa) {
        if (r.mantenerAnterior) {
            // The running script is stacked only while it stands on an action and there is a free
            // frame, so a stacked script has a definite statement to return to.
            if (ClaseActual() == DescSentencia::kAccion && numMarcos < uint32_t(kMaxMarcosScript)) {
                MarcoScript& m = marcos[numMarcos];
                m.terminado = terminado;
                m.sentencia = sentencia;
                m.etiqRecontinuar = etiqRecontinuar;
                m.eventoInterrupcion = eventoInterrupcion;
                m.flags = flags;
                m.posRecontinuar = posRecontinuar;
                m.variables = std::move(variables);
                m.programa = programa;
                // The move above left variables null, so an empty table takes its place.
                variables = TablaPara(nullptr);
                numMarcos++;
            }
        } else {
            // A request that does not keep the previous script drops the whole stack too, so none
            // of the earlier callers will resume.
            for (MarcoScript& m : marcos) m.variables.reset();
            numMarcos = 0;
            ParaPrograma();
            // With no new program this is the result the caller is left with; otherwise the copy
            // at the end replaces it, still naming the stopped program as programaAnterior.
            if (o) *o = *resultado;
        }
    }
    programa = r.programa;
    valor = r.valor;
    terminado = 0;
    r.iniciada = 1;
    if (!programa) {
        terminado = 1;
        return 0;
    }
    flags = programa->flagsReactividad;
    indicePosRecontinuar = indiceEtiqRecontinuar = -1;
    variables = TablaPara(programa);
    if (!programa->simple) {
        // The script's own member, number and group number are filled in only where it declares
        // variables of these names and types. MiGrupo becomes 0 when the program has no group.
        if (ValorMiembro* yo = ValorDe<ValorMiembro>(variables->GetValor(variables->FindIndice("Yo")), TDS_MIEMBRO)) {
            if (miembro) yo->ref = *miembro;
        }
        if (ValorNumero* este =
                ValorDe<ValorNumero>(variables->GetValor(variables->FindIndice("EsteScript")), TDS_NUMERO))
            este->valor = programa->numero;
        if (ValorNumero* grupo =
                ValorDe<ValorNumero>(variables->GetValor(variables->FindIndice("MiGrupo")), TDS_NUMERO))
            grupo->valor = programa->grupo ? programa->grupo->numero : 0;
        indicePosRecontinuar = variables->FindIndice("PosRecontinuar");
        indiceEtiqRecontinuar = variables->FindIndice("EtiqRecontinuar");
        const int32_t n = r.argumentos ? r.argumentos->GetNum() : 0;
        // Arguments go to the first variables in order. With three arguments and numParametros of
        // 2 the third is ignored, and one of a different type leaves the declared value standing.
        for (int32_t i = 0; i < n && i < programa->numParametros && i < variables->GetNumero(); i++) {
            Variable* d = variables->GetValor(i);
            const Variable* a = r.argumentos->elementos[size_t(i)].get();
            if (d && a && d->GetTipo() == a->GetTipo()) d->Asigna(*a);
        }
    }
    // These resets must come before Ejecuta, because the first wait may already store a resume
    // point through LlegaEspera and resetting later would wipe it.
    actualizarPos = actualizarEtiq = marcarEspera = 1;
    posRecontinuar = miembro ? miembro->GetPosPredef() : nullptr;
    etiqRecontinuar = 0;
    eventoInterrupcion = 0;
    sentencia = programa->EjecutableDesde(0, variables.get());
    Ejecuta();
    resultado->programaActual = programa;
    resultado->valorActual = valor;
    resultado->reservado = -1;
    if (o) *o = *resultado;
    return 1;
}

// Sets where an interrupted script resumes. An ordinary action at statement 4 stores 4, so it is
// done again. A SENT_IRAPOSP at 5 with 6 as the next executable stores its target position and 6,
// and clears marcarEspera, so ordinary actions after it leave the label at 6.
void InstanciaScript::LlegaEspera() {
    const DescSentencia* d = programa->GetInstruccion(sentencia);
    if (!d) return;
    if (d->id == SENT_IRAPOSP || d->id == SENT_ENGANCHA_POSICION) {
        const ValorPosPredef* v = ValorDe<ValorPosPredef>(GetArg(0), TDS_POSPREDEF);
        EntradaNombre* p = v ? v->entrada : nullptr;
        marcarEspera = 0;
        // Both switches start at 1 and a script can turn them off by setting its own resume
        // position or label, which this step then leaves alone.
        if (actualizarPos) {
            posRecontinuar = p;
            SetVariablePos(p);
        }
        if (actualizarEtiq) {
            etiqRecontinuar = programa->SiguienteEjecutable(sentencia, variables.get());
            SetVariableEtiq(etiqRecontinuar);
        }
    } else if (marcarEspera) {
        etiqRecontinuar = sentencia;
        SetVariableEtiq(sentencia);
    }
}

// Returns true only when the script stands on an action; false means that it ended, ran out of
// statements or lost its program.
bool InstanciaScript::Ejecuta() {
    for (int32_t pasos = 0; programa; pasos++) {
        const int32_t clase = ClaseActual();
        if (clase < 0 || programa->IsFin(sentencia)) return false;
        // A loop made of immediate statements alone would never give control back. Past the limit
        // the script is placed on its last statement and marked as ended; the count starts afresh
        // on each call.
        if (pasos >= Script::kMaxPasosControl) {
            std::fprintf(stderr, "script %s of group %s: runs its immediate statements without acting; it ends\n",
                         programa->nombre, programa->grupo ? programa->grupo->GetNombre() : "");
            sentencia = programa->GetNumSentencias() - 1;
            terminado = 1;
            return false;
        }
        if (clase == DescSentencia::kInmediata) {
            EjecutaInmediata();
            // Immediate statements call into the mission, the services and creatures, so programa
            // is looked at again before it is used.
            if (!programa) return false;
            sentencia = programa->SiguienteEjecutable(sentencia, variables.get());
        } else if (clase == DescSentencia::kAccion) {
            LlegaEspera();
            return true;
        } else {
            // For a statement that is neither immediate nor an action, the program works out where
            // execution goes from here; getting the same statement back means there is no way on.
            const int32_t siguiente = programa->EjecutableDesde(sentencia, variables.get());
            if (siguiente == sentencia) return false; // nothing left to run
            sentencia = siguiente;
        }
    }
    return false;
}

// Moves on from the action the script is standing on. When the script runs out, the most recently
// stacked caller is restored and the loop continues with it; with the stack empty the instance is
// marked as ended.
void InstanciaScript::Run() {
    if (!programa) return;
    for (;;) {
        sentencia = programa->SiguienteEjecutable(sentencia, variables.get());
        if (Ejecuta()) return;
        if (numMarcos == 0) {
            terminado = 1;
            return;
        }
        numMarcos--;
        MarcoScript& m = marcos[numMarcos];
        terminado = m.terminado;
        sentencia = m.sentencia;
        etiqRecontinuar = m.etiqRecontinuar;
        eventoInterrupcion = m.eventoInterrupcion;
        flags = m.flags;
        posRecontinuar = m.posRecontinuar;
        variables = m.variables ? std::move(m.variables) : TablaPara(nullptr);
        programa = m.programa;
        // Empties the frame once its contents have been taken, so it holds no stale program or
        // table when used again.
        m = MarcoScript();
        if (!programa) return;
        // Nonzero flags keep the restored script on the statement where it was interrupted; with
        // zero the loop steps past that statement.
        if (programa->GetFlagsSentencia(sentencia)) return;
    }
}

// Uses EjecutableDesde, which may return the label's own statement, whereas Run asks for the one
// after. Since Start sets the label to 0, a script without a stored point begins again from the
// top; -1 turns resuming off.
void InstanciaScript::Recontinua() {
    if (!programa || etiqRecontinuar == -1) return;
    sentencia = programa->EjecutableDesde(etiqRecontinuar, variables.get());
    Ejecuta();
}

// Takes a snapshot of the member's position, polygon and angle into the instance. The interruption
// event is not cleared here, so it fires on each call while it is set. The container is taken from
// creatures only, and null is stored for other members.
void InstanciaScript::UpdateCreatura() {
    if (!miembro) return;
    miembro->GetPos(posicion);
    poligono = miembro->GetSector();
    angulo = int32_t(miembro->GetAngulo());
    if (eventoInterrupcion) LanzaEventoMision(uint32_t(eventoInterrupcion));
    dentroDe = miembro->clase == 0 && miembro->bicho ? miembro->bicho->dentroDe : nullptr;
}

void InstanciaScript::Stop(ResultadoScript* o) {
    if (!creado) return;
    ParaPrograma();
    if (o) *o = *resultado;
}

void InstanciaScript::GetResultado(ResultadoScript* o) const {
    if (o && resultado) *o = *resultado;
}

int32_t InstanciaScript::GetCodigo() const {
    const DescSentencia* d = programa ? programa->GetInstruccion(sentencia) : nullptr;
    return d ? d->id : -1;
}

// Reads from the statement the script stands on now, so results differ after a step; null without
// a program or a valid statement.
Variable* InstanciaScript::GetArg(int32_t i) const {
    return programa && programa->GetInstruccion(sentencia) ? programa->GetVariable(sentencia, i, variables.get())
                                                           : nullptr;
}

// Brings every value type down to one integer: a text becomes its four-letter code and an angle
// keeps its binary units. Types not listed give 1 or 0 by EsCierto, and a missing argument gives
// 0.
int32_t InstanciaScript::GetArgEntero(int32_t i) const {
    Variable* v = GetArg(i);
    if (!v || !v->valor) return 0;
    const ValorScript* x = v->valor.get();
    switch (x->tipo) {
        case TDS_ETIQUETA: return static_cast<const ValorEtiqueta*>(x)->destino;
        case TDS_CADENA: return int32_t(CodigoCuatro(static_cast<const ValorCadena*>(x)->texto));
        case TDS_NUMERO: return static_cast<const ValorNumero*>(x)->valor;
        case TDS_ANGULO: return int32_t(static_cast<const ValorAngulo*>(x)->angulo);
        case TDS_ESTADOLOGICO: return static_cast<const ValorEstadoLogico*>(x)->estado;
        case TDS_BOOL: return static_cast<const ValorBool*>(x)->valor;
        case TDS_FLAGSREACT: return int32_t(static_cast<const ValorFlagsReact*>(x)->mascara);
        default: return x->EsCierto() ? 1 : 0;
    }
}

Bicho* InstanciaScript::GetArg0Bicho() const {
    Variable* v = GetArg(0);
    if (const ValorBicho* b = ValorDe<ValorBicho>(v, TDS_BICHO)) return b->bicho;
    return BichoDeMiembro(v);
}

TextoArgumento InstanciaScript::GetArgTexto(int32_t i) const {
    TextoArgumento t;
    Variable* v = GetArg(i);
    if (v && v->valor) v->valor->ATexto(t.texto, int32_t(sizeof t.texto));
    return t;
}

void InstanciaScript::GetArg0Pos(float p[3], PoligonoSuelo** poligonoPos) const {
    const ValorPosXYZEsc* v = ValorDe<ValorPosXYZEsc>(GetArg(0), TDS_POSXYZESC);
    p[0] = v ? v->x : 0.0f;
    p[1] = v ? v->y : 0.0f;
    p[2] = v ? v->z : 0.0f;
    if (poligonoPos) *poligonoPos = v ? v->poligono : nullptr;
}

// Arguments 2 and 3 are cut to a byte, so 300 arrives as 44. Only one of punto and posicion is
// written, depending on the statement; the other keeps what the caller put there.
void InstanciaScript::GetArgsAccion(ArgsAccionScript& a) const {
    a.entero = GetArgEntero(1);
    a.byte2 = uint8_t(GetArgEntero(2));
    a.byte3 = uint8_t(GetArgEntero(3));
    if (GetCodigo() == SENT_IRAPOS) {
        GetArg0Pos(a.punto);
    } else {
        const ValorPosPredef* v = ValorDe<ValorPosPredef>(GetArg(0), TDS_POSPREDEF);
        a.posicion = v ? v->entrada : nullptr;
    }
}

// Leaves all three outputs untouched when the argument is not a creature member, so the caller
// must give them values first.
void InstanciaScript::GetArg0PosBicho(Bicho*& b, float p[3], PoligonoSuelo*& pol) const {
    Bicho* m = BichoDeMiembro(GetArg(0));
    if (!m) return;
    b = m;
    std::memcpy(p, b->pos, sizeof(float) * 3);
    pol = b->poligono;
}

// When argument 1 is a creature, the angle is the direction from the member towards it; otherwise
// argument 0 is taken as it stands.
int32_t InstanciaScript::GetArgAngulo() const {
    const ValorBicho* v = ValorDe<ValorBicho>(GetArg(1), TDS_BICHO);
    if (v && v->bicho && miembro) {
        float p[3];
        miembro->GetPos(p);
        const double a = std::atan2(double(v->bicho->pos[1]) - p[1], double(v->bicho->pos[0]) - p[0]);
        // A quarter turn comes to about 2 to the 30th. A half turn gives about 2147483588, which
        // still fits an int32_t, while the exact scale would give 2147483648 and overflow.
        return int32_t(a * kUnidadesPorRadian);
    }
    return GetArgEntero(0);
}

void InstanciaScript::GetArgTextoByte(TextoArgumento& texto, uint8_t& b) const {
    texto = GetArgTexto(0);
    b = uint8_t(GetArgEntero(1));
}

// The position in the table is the result, from 0 for MODO_VIGIA to 5 for MODO_DORMILON, so
// reordering the names changes what callers receive. An unknown text gives -1.
int32_t InstanciaScript::GetArgModo() const {
    static const char* const kModos[] = {"MODO_VIGIA",     "MODO_FRANCOTIRADOR",           "MODO_TORTURADOR",
                                         "MODO_ARTILLERO", "MODO_CONDUCTOR_ARMA_ESTATICA", "MODO_DORMILON"};
    const TextoArgumento t = GetArgTexto(0);
    for (int32_t i = 0; i < int32_t(std::size(kModos)); i++) {
        if (IgualTextoSinCaso(t.c_str(), kModos[i])) return i;
    }
    return -1;
}

// Ejecuta calls this only for a statement with a known class, so the descriptor is not null here.
// The statement and the table are captured once, and arg keeps reading from them throughout.
void InstanciaScript::EjecutaInmediata() {
    const DescSentencia* d = programa->GetInstruccion(sentencia);
    const int32_t s = sentencia;
    Variables* v = variables.get();
    auto arg = [&](int32_t i) { return programa->GetVariable(s, i, v); };
    switch (d->id) {
        case SENT_SETVAR: {
            Operando* destino = programa->GetOperando(s, 0);
            Variable* x = arg(1);
            if (destino && x) {
                // The value is copied first: the target may be the slot it comes from.
                if (std::unique_ptr<Variable> copia = x->Duplica()) destino->Asigna(*copia, v);
            }
            break;
        }
        case SENT_ADDVAR: {
            Variable* destino = arg(0);
            Variable* x = arg(1);
            // Both sides need a value, and a variable that is its own addend is left as it was.
            if (destino && destino->valor && x && x->valor && destino != x) destino->valor->Suma(*x->valor);
            break;
        }
        case SENT_GLOGVAR:
            if (Variable* x = arg(0)) v->Log(programa->GetPrimerOperando(s), *x);
            break;
        case SENT_GLOG:
        case SENT_BREAKPOINT: break;
        // The mask starts as the program's flagsReactividad. From 0x5, activating 0x2 gives 0x7,
        // and then deactivating 0x4 gives 0x3.
        case SENT_ACTIVA_FLAGS: flags |= uint32_t(GetArgEntero(0)); break;
        case SENT_DESACTIVA_FLAGS: flags &= ~uint32_t(GetArgEntero(0)); break;
        case SENT_LANZAR_SCRIPT:
        case SENT_LANZAR_SCRIPT_NOMBRE: {
            GestorGruposScript* gestor = GetGestorGruposScript();
            if (!gestor) break;
            const bool porNombre = d->id == SENT_LANZAR_SCRIPT_NOMBRE;
            // One form names the group and script by text, the other by number. If the group is
            // not found the request is dropped and this script simply goes on.
            GrupoScript* g = porNombre ? gestor->GetGrupo(TextoDe(arg(0))) : gestor->GetGrupoN(GetArgEntero(0));
            if (!g) break;
            PeticionGrupo p;
            p.numScript = porNombre ? g->GetNumScript(TextoDe(arg(1))) : GetArgEntero(1);
            if (const ValorMiembro* m = ValorDe<ValorMiembro>(arg(2), TDS_MIEMBRO)) p.miembro = m->ref;
            p.mantenerAnterior = BoolDe(arg(3)) ? 1 : 0;
            g->AddPeticion(p);
            break;
        }
        case SENT_SET_ETIQ_RECONTINUAR:
            // A label chosen by the script turns off both ways in which LlegaEspera would replace
            // it; the resume position still follows later moves.
            etiqRecontinuar = GetArgEntero(0);
            SetVariableEtiq(etiqRecontinuar);
            actualizarEtiq = 0;
            marcarEspera = 0;
            break;
        case SENT_SET_POS_RECONTINUAR: {
            const ValorPosPredef* p = ValorDe<ValorPosPredef>(arg(0), TDS_POSPREDEF);
            // Fixes the position and stops ordinary waits from setting the label, but a later
            // SENT_IRAPOSP may still advance the label, since actualizarEtiq is not touched.
            posRecontinuar = p ? p->entrada : nullptr;
            SetVariablePos(posRecontinuar);
            actualizarPos = 0;
            marcarEspera = 0;
            break;
        }
        // Clears the field alone, so a later move stores a new position if actualizarPos is still
        // set.
        case SENT_QUITA_POS_RECONTINUAR: posRecontinuar = nullptr; break;
        case SENT_ACTUALIZAR_POS_RECONTINUAR: actualizarPos = BoolDe(arg(0)) ? 1 : 0; break;
        case SENT_NOTIFICA_APLICACION:
            if (ServiciosPartida* servicios = GetServiciosPartida()) servicios->NotificaEvento(TextoDe(arg(0)));
            break;
        case SENT_LANZA_EVENTO: LanzaEventoMision(CodigoDe(arg(0))); break;
        case SENT_LANZA_WAV_STREAM: {
            char ruta[260];
            // The path is the alias's folder text followed by the file name; snprintf cuts it at
            // 259 characters and keeps it terminated.
            std::snprintf(ruta, sizeof(ruta), "%s%s", TablaAliasNombres::Find(TextoDe(arg(2))), TextoDe(arg(0)));
            const float volumen = g_Opciones ? g_Opciones->GetValorNombrado(TextoDe(arg(1))) : 1.0f;
            PlayStream(ruta, volumen);
            break;
        }
        case SENT_LANZA_WAV: PlaySonidoCategoria(int32_t(CodigoDe(arg(0))), 0, kVolumenScript, 0.0f); break;
        case SENT_LANZA_WAV_POS: {
            const ValorPosXYZEsc* p = ValorDe<ValorPosXYZEsc>(arg(1), TDS_POSXYZESC);
            // The scenario of the sound comes from the polygon, so a position without one plays
            // nothing.
            if (!p || !p->poligono) break;
            const Vec3 punto{p->x, p->y, p->z};
            PlaySonidoEnPos(int32_t(CodigoDe(arg(0))), punto, EscenarioDe(p->poligono), nullptr, kVolumenScript);
            break;
        }
        case SENT_LANZA_WAV_BICHO: {
            Bicho* b = BichoDeMiembro(arg(1));
            if (!b) break;
            const Vec3 punto{b->pos[0], b->pos[1], b->pos[2]};
            PlaySonidoEnPos(int32_t(CodigoDe(arg(0))), punto, b->escenario, nullptr, kVolumenScript);
            break;
        }
        case SENT_SET_NO_CONTROLABLE_CHUSMA:
            if (miembro && miembro->clase == 0 && miembro->bicho)
                miembro->bicho->NotifyEvento(kEventoNoControlableChusma, 0);
            break;
        // Stored for UpdateCreatura, which does the firing.
        case SENT_SET_EVENTO_INTERRUPCION: eventoInterrupcion = int32_t(CodigoDe(arg(0))); break;
        case SENT_ACTIVA_FLAGS_GRUPO:
            // These flags live in the group and not in the instance, so they outlast this script.
            if (programa->grupo) programa->grupo->flagsEstado |= programa->grupo->GetMascaraFlag(TextoDe(arg(0)));
            break;
        default: break;
    }
}

void InstanciaScript::ClearVariables() {
    if (variables) (void)variables->Valida();
}

// The program reference goes first because the variable table is rebuilt from it on load. Each
// optional object is preceded by a presence word, and the reading order must match the writing
// order exactly. Returns 1 on any failure.
int InstanciaScript::Serializa(int grabar, StreamGrabacion* s) {
    int r = 0;
    SerializaRefScript(programa, grabar, s);
    int32_t hay = resultado ? 1 : 0;
    s->SerializaInt32(grabar, hay);
    bool resultadoBien = true;
    if (hay) {
        if (!grabar) resultado = std::make_unique<ResultadoScript>();
        uint8_t relleno[3] = {};
        s->SerializaUint8(grabar, resultado->valido);
        s->Serializa(grabar, relleno, 3);
        s->SerializaInt32(grabar, resultado->valorAnterior);
        s->SerializaInt32(grabar, resultado->valorActual);
        s->SerializaInt32(grabar, resultado->reservado);
        SerializaRefsScript(*resultado, grabar, s);
        if (s->HayError()) {
            r = 1;
            // After a broken result block the member and variables are not read, as the stream can
            // no longer be trusted to stand at them.
            resultadoBien = false;
        }
    } else if (!grabar) {
        resultado.reset();
    }
    if (resultadoBien) {
        hay = miembro ? 1 : 0;
        s->SerializaInt32(grabar, hay);
        if (hay) {
            if (!grabar) miembro = std::make_unique<RefMiembro>();
            if (SerializaNombreFijo(grabar, miembro->nombre, s)) r = 1;
            s->SerializaInt32(grabar, miembro->clase);
        } else if (!grabar) {
            miembro.reset();
        }
        // On load the table is built from the program's declarations, giving the saved count
        // something to be compared with.
        if (!grabar || !variables) variables = TablaPara(programa);
        if (SerializaCabeceraVariables(*variables, grabar, s) || variables->Serializa(grabar, s)) r = 1;
    }
    if (!grabar) {
        // Pointers are not taken from the stream: the parent comes from the program's
        // declarations, and the member is found again from its saved name and class.
        if (variables) variables->padre = programa && programa->variables ? programa->variables->padre : nullptr;
        if (miembro) miembro->Resolve();
    }
    if (s->HayError()) r = 1;
    return r;
}

// Does for a stacked caller what the instance does for its running script; here too the program
// must be read before its table.
int GrupoScript::SerializaVariables(MarcoScript& m, int grabar, StreamGrabacion* s) {
    SerializaRefScript(m.programa, grabar, s);
    if (!grabar || !m.variables) m.variables = TablaPara(m.programa);
    if (SerializaCabeceraVariables(*m.variables, grabar, s) || m.variables->Serializa(grabar, s)) return 1;
    if (!grabar) m.variables->padre = m.programa && m.programa->variables ? m.programa->variables->padre : nullptr;
    return s->HayError() ? 1 : 0;
}

int SerializaInstanciaScript(InstanciaScript& is, int grabar, StreamGrabacion* s) {
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, is.creado);
    s->SerializaUint8(grabar, is.terminado);
    s->SerializaUint8(grabar, is.actualizarPos);
    s->SerializaUint8(grabar, is.actualizarEtiq);
    s->SerializaUint8(grabar, is.marcarEspera);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, is.eventoInterrupcion);
    s->SerializaUint32(grabar, is.flags);
    s->SerializaInt32(grabar, is.angulo);
    s->SerializaInt32(grabar, is.sentencia);
    s->SerializaInt32(grabar, is.valor);
    // The count is read into a local and reaches the instance only after the check below, since it
    // bounds the loop over the fixed marcos array.
    uint32_t numMarcos = is.numMarcos;
    s->SerializaUint32(grabar, numMarcos);
    s->SerializaInt32(grabar, is.indicePosRecontinuar);
    s->SerializaInt32(grabar, is.indiceEtiqRecontinuar);
    s->SerializaInt32(grabar, is.etiqRecontinuar);
    s->SerializaInt32(grabar, is.reservado);
    if (s->HayError()) return 1;
    // Each saved caller takes at least its 20-byte head.
    if (!grabar && (numMarcos > uint32_t(kMaxMarcosScript) || int64_t(numMarcos) * 20 > s->GetRestante())) {
        s->MarcaError("instancia de script: numero de marcos no valido");
        return 1;
    }
    if (!grabar) {
        // Clears all frames before the load, so those beyond the saved count keep nothing from the
        // earlier state.
        for (MarcoScript& m : is.marcos) m = MarcoScript();
        is.numMarcos = numMarcos;
    }
    // Position and polygon travel together as one PosMundo and are copied back only on load.
    PosMundo pos;
    pos.x = is.posicion[0];
    pos.y = is.posicion[1];
    pos.z = is.posicion[2];
    pos.poligono = is.poligono;
    if (SerializaRefNombreListaW(grabar, is.posRecontinuar, s) || SerializaPosMundo(grabar, pos, s) ||
        SerializaRefBicho(grabar, is.dentroDe, s)) {
        return 1;
    }
    if (!grabar) {
        is.posicion[0] = pos.x;
        is.posicion[1] = pos.y;
        is.posicion[2] = pos.z;
        is.poligono = pos.poligono;
    }
    // Frames are stored from the oldest caller to the newest, matching the order in which Run
    // takes them off the end. One flag byte, three of padding and four 4-byte fields make up the
    // 20-byte head.
    for (uint32_t i = 0; i < is.numMarcos; i++) {
        MarcoScript& m = is.marcos[i];
        s->SerializaUint8(grabar, m.terminado);
        s->Serializa(grabar, relleno, 3);
        s->SerializaInt32(grabar, m.sentencia);
        s->SerializaInt32(grabar, m.etiqRecontinuar);
        s->SerializaInt32(grabar, m.eventoInterrupcion);
        s->SerializaUint32(grabar, m.flags);
        if (SerializaRefNombreListaW(grabar, m.posRecontinuar, s)) return 1;
        if (GrupoScript::SerializaVariables(m, grabar, s)) return 1;
    }
    // The running script comes last, after the callers stacked beneath it.
    return is.Serializa(grabar, s);
}
