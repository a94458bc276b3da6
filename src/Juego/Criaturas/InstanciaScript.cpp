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

constexpr int32_t kEventoNoControlableChusma = 221;
constexpr float kVolumenScript = 0.75f;
// Binary angle units per radian (a value of 1/pi a little below the exact one).
constexpr double kUnidadesPorRadian = 683565256.5545;

void LanzaEventoMision(uint32_t codigo) {
    if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(int32_t(codigo));
}

// The scenario of a polygon's sector; -1 when the sector is not the world's.
int32_t EscenarioDe(PoligonoSuelo* p) {
    Sector* s = p ? p->GetSector() : nullptr;
    if (!s || !g_Mundo || s->indice < 0 || g_Mundo->GetSector(uint32_t(s->indice)) != s) return -1;
    return s->indice;
}

} // namespace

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
    variables = std::make_unique<VariablesProvisionales>();
    creado = 1;
    return 0;
}

void InstanciaScript::Destroy() {
    resultado.reset();
    miembro.reset();
    variables.reset();
    for (MarcoScript& m : marcos) m.variables.reset();
    numMarcos = 0;
}

void InstanciaScript::SetYo(Bicho* b) {
    if (miembro) miembro->SetCriatura(b);
}

void InstanciaScript::SetGrupo(Ente* e) {
    if (miembro) miembro->SetEnte(e);
}

void InstanciaScript::ResetCreatura() {
    if (miembro) miembro->Vacia();
}

void InstanciaScript::SetVariablePos(EntradaNombre* p) {
    if (Simple() || !variables || indicePosRecontinuar < 0 || indicePosRecontinuar >= variables->GetNum()) return;
    variables->valores[size_t(indicePosRecontinuar)].posPredef = p;
}

void InstanciaScript::SetVariableEtiq(int32_t e) {
    if (Simple() || !variables || indiceEtiqRecontinuar < 0 || indiceEtiqRecontinuar >= variables->GetNum()) return;
    variables->valores[size_t(indiceEtiqRecontinuar)].entero = e;
}

void InstanciaScript::ParaPrograma() {
    resultado->programaActual = nullptr;
    resultado->programaAnterior = programa;
    resultado->valorAnterior = valor;
    resultado->reservado = -1;
    terminado = 1;
    if (programa && programa->grupo && miembro && miembro->IsInactivo()) {
        programa->grupo->flagsEstado |= programa->flagsGrupoCuandoMiembroMuere;
    }
    programa = nullptr;
    variables->Init();
}

uint8_t InstanciaScript::Start(PeticionScript& r, ResultadoScript* o) {
    if (!creado) Recrea();
    if (programa) {
        if (r.mantenerAnterior) {
            const SentenciaProvisional* st = programa->GetSentencia(sentencia);
            if (st && st->clase == CLASE_ESPERA && numMarcos < uint32_t(kMaxMarcosScript)) {
                MarcoScript& m = marcos[numMarcos];
                m.terminado = terminado;
                m.sentencia = sentencia;
                m.etiqRecontinuar = etiqRecontinuar;
                m.eventoInterrupcion = eventoInterrupcion;
                m.flags = flags;
                m.posRecontinuar = posRecontinuar;
                m.variables = std::move(variables);
                m.programa = programa;
                variables = std::make_unique<VariablesProvisionales>();
                numMarcos++;
            }
        } else {
            for (MarcoScript& m : marcos) m.variables.reset();
            numMarcos = 0;
            ParaPrograma();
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
    if (!programa->IsSimple()) {
        variables->Copia(programa->declaracion);
        const int32_t yo = variables->FindIndiceTipo("Yo", -1);
        if (yo >= 0) {
            ValorProvisional& v = variables->valores[size_t(yo)];
            v.tipo = TDP_MIEMBRO;
            v.miembro = *miembro;
        }
        const int32_t este = variables->FindIndiceTipo("EsteScript", -1);
        if (este >= 0)
            variables->valores[size_t(este)].entero = programa->grupo ? programa->grupo->GetIndiceScript(programa) : 0;
        const int32_t grupo = variables->FindIndiceTipo("MiGrupo", -1);
        if (grupo >= 0) variables->valores[size_t(grupo)].entero = programa->grupo ? programa->grupo->numero : 0;
        indicePosRecontinuar = variables->FindIndiceTipo("PosRecontinuar", -1);
        indiceEtiqRecontinuar = variables->FindIndiceTipo("EtiqRecontinuar", -1);
        for (int32_t i = 0; i < int32_t(r.argumentos.size()) && i < programa->numParametros && i < variables->GetNum();
             i++) {
            if (r.argumentos[size_t(i)].tipo == variables->valores[size_t(i)].tipo)
                variables->valores[size_t(i)] = r.argumentos[size_t(i)];
        }
    } else {
        variables->Init();
    }
    actualizarPos = actualizarEtiq = marcarEspera = 1;
    posRecontinuar = miembro ? miembro->GetPosPredef() : nullptr;
    etiqRecontinuar = 0;
    eventoInterrupcion = 0;
    sentencia = programa->FindEtiquetaDesde(0, variables.get());
    Ejecuta();
    resultado->programaActual = programa;
    resultado->valorActual = valor;
    resultado->reservado = -1;
    if (o) *o = *resultado;
    return 1;
}

void InstanciaScript::LlegaEspera() {
    const SentenciaProvisional* st = programa->GetSentencia(sentencia);
    if (!st) return;
    if (st->codigo == ORD_IRAPOSP || st->codigo == ORD_ENGANCHA_POSICION) {
        EntradaNombre* p = programa->GetOperando(sentencia, 0, variables.get()).posPredef;
        marcarEspera = 0;
        if (actualizarPos) {
            posRecontinuar = p;
            SetVariablePos(p);
        }
        if (actualizarEtiq) {
            etiqRecontinuar = programa->FindSiguienteEtiqueta(sentencia, variables.get());
            SetVariableEtiq(etiqRecontinuar);
        }
    } else if (marcarEspera) {
        etiqRecontinuar = sentencia;
        SetVariableEtiq(sentencia);
    }
}

bool InstanciaScript::Ejecuta() {
    if (!programa) return false;
    while (!programa->IsEtiqueta(sentencia)) {
        const SentenciaProvisional* st = programa->GetSentencia(sentencia);
        if (st->clase == CLASE_INMEDIATA) {
            EjecutaInmediata();
            if (!programa) return false;
            sentencia = programa->FindSiguienteEtiqueta(sentencia, variables.get());
        } else if (st->clase == CLASE_ESPERA) {
            LlegaEspera();
            return true;
        } else {
            const int32_t siguiente = programa->FindEtiquetaDesde(sentencia, variables.get());
            if (siguiente == sentencia) return false; // a flow statement that stays put has nothing to run
            sentencia = siguiente;
        }
    }
    return false;
}

void InstanciaScript::Run() {
    if (!programa) return;
    for (;;) {
        sentencia = programa->FindSiguienteEtiqueta(sentencia, variables.get());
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
        variables = m.variables ? std::move(m.variables) : std::make_unique<VariablesProvisionales>();
        programa = m.programa;
        m = MarcoScript();
        if (!programa) return;
        const SentenciaProvisional* st = programa->GetSentencia(sentencia);
        if (st && (st->flags & FLAG_ORDEN_REPITE)) return;
    }
}

void InstanciaScript::Recontinua() {
    if (!programa || etiqRecontinuar == -1) return;
    sentencia = programa->FindEtiquetaDesde(etiqRecontinuar, variables.get());
    Ejecuta();
}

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
    const SentenciaProvisional* st = programa ? programa->GetSentencia(sentencia) : nullptr;
    return st ? st->codigo : -1;
}

ValorProvisional InstanciaScript::GetArg(int32_t i) const {
    return programa ? programa->GetOperando(sentencia, i, variables.get()) : ValorProvisional();
}

void InstanciaScript::GetArg0Pos(float p[3]) const {
    const ValorProvisional v = GetArg(0);
    std::memcpy(p, v.punto, sizeof(v.punto));
}

void InstanciaScript::GetArgsAccion(ArgsAccionScript& a) const {
    a.entero = GetArgEntero(1);
    a.byte2 = uint8_t(GetArg(2).entero);
    a.byte3 = uint8_t(GetArg(3).entero);
    const ValorProvisional v = GetArg(0);
    if (GetCodigo() == ORD_IRAPOS)
        std::memcpy(a.punto, v.punto, sizeof(a.punto));
    else
        a.posicion = v.posPredef;
}

void InstanciaScript::GetArg0PosBicho(Bicho*& b, float p[3], PoligonoSuelo*& pol) const {
    const ValorProvisional v = GetArg(0);
    if (v.tipo != TDP_MIEMBRO || v.miembro.clase != 0 || !v.miembro.bicho) return;
    b = v.miembro.bicho;
    std::memcpy(p, b->pos, sizeof(float) * 3);
    pol = b->poligono;
}

int32_t InstanciaScript::GetArgAngulo() const {
    const ValorProvisional v = GetArg(1);
    if (v.tipo == TDP_BICHO && v.bicho && miembro) {
        float p[3];
        miembro->GetPos(p);
        const double a = std::atan2(double(v.bicho->pos[1]) - p[1], double(v.bicho->pos[0]) - p[0]);
        return int32_t(a * kUnidadesPorRadian);
    }
    return GetArgEntero(0);
}

void InstanciaScript::GetArgTextoByte(std::string& texto, uint8_t& b) const {
    texto = GetArgTexto(0);
    b = uint8_t(GetArg(1).entero);
}

int32_t InstanciaScript::GetArgModo() const {
    static const char* const kModos[] = {"MODO_VIGIA",     "MODO_FRANCOTIRADOR",           "MODO_TORTURADOR",
                                         "MODO_ARTILLERO", "MODO_CONDUCTOR_ARMA_ESTATICA", "MODO_DORMILON"};
    const std::string t = GetArgTexto(0);
    for (int32_t i = 0; i < int32_t(std::size(kModos)); i++) {
        if (IgualTextoSinCaso(t.c_str(), kModos[i])) return i;
    }
    return -1;
}

void InstanciaScript::EjecutaInmediata() {
    const SentenciaProvisional* st = programa->GetSentencia(sentencia);
    const int32_t s = sentencia;
    VariablesProvisionales* v = variables.get();
    auto operando = [&](int32_t i) { return programa->GetOperando(s, i, v); };
    auto variableDe = [&](int32_t i) -> ValorProvisional* {
        const int32_t n = programa->GetVariableOperando(s, i);
        return n >= 0 && n < v->GetNum() ? &v->valores[size_t(n)] : nullptr;
    };
    switch (st->codigo) {
        case ORD_SETVAR:
            if (ValorProvisional* d = variableDe(0)) *d = operando(1);
            break;
        case ORD_ADDVAR:
            if (ValorProvisional* d = variableDe(0)) d->Suma(operando(1));
            break;
        case ORD_GLOGVAR:
        case ORD_GLOG:
        case ORD_BREAKPOINT: break;
        case ORD_ACTIVA_FLAGS: flags |= uint32_t(operando(0).entero); break;
        case ORD_DESACTIVA_FLAGS: flags &= ~uint32_t(operando(0).entero); break;
        case ORD_LANZAR_SCRIPT:
        case ORD_LANZAR_SCRIPT_NOMBRE: {
            GestorGruposScript* gestor = GetGestorGruposScript();
            if (!gestor) break;
            GrupoScript* g = st->codigo == ORD_LANZAR_SCRIPT ? gestor->GetGrupoN(operando(0).entero)
                                                             : gestor->GetGrupo(operando(0).texto.c_str());
            if (!g) break;
            PeticionGrupo p;
            if (programa->GetNumOperandos(s) > 1) {
                p.numScript =
                    st->codigo == ORD_LANZAR_SCRIPT ? operando(1).entero : g->GetNumScript(operando(1).texto.c_str());
            }
            p.miembro = operando(2).miembro;
            p.mantenerAnterior = uint8_t(operando(3).entero);
            g->AddPeticion(p);
            break;
        }
        case ORD_SET_ETIQ_RECONTINUAR:
            etiqRecontinuar = operando(0).entero;
            SetVariableEtiq(etiqRecontinuar);
            actualizarEtiq = 0;
            marcarEspera = 0;
            break;
        case ORD_SET_POS_RECONTINUAR:
            posRecontinuar = operando(0).posPredef;
            SetVariablePos(posRecontinuar);
            actualizarPos = 0;
            marcarEspera = 0;
            break;
        case ORD_QUITA_POS_RECONTINUAR: posRecontinuar = nullptr; break;
        case ORD_ACTUALIZAR_POS_RECONTINUAR: actualizarPos = uint8_t(operando(0).entero != 0); break;
        case ORD_NOTIFICA_APLICACION:
            if (ServiciosPartida* servicios = GetServiciosPartida())
                servicios->NotificaEvento(operando(0).texto.c_str());
            break;
        case ORD_LANZA_EVENTO: LanzaEventoMision(CodigoCuatro(operando(0).texto.c_str())); break;
        case ORD_LANZA_WAV_STREAM: {
            char ruta[260];
            std::snprintf(ruta, sizeof(ruta), "%s%s", TablaAliasNombres::Find(operando(2).texto.c_str()),
                          operando(0).texto.c_str());
            const float volumen = g_Opciones ? g_Opciones->GetValorNombrado(operando(1).texto.c_str()) : 1.0f;
            PlayStream(ruta, volumen);
            break;
        }
        case ORD_LANZA_WAV:
            PlaySonidoCategoria(int32_t(CodigoCuatro(operando(0).texto.c_str())), 0, kVolumenScript, 0.0f);
            break;
        case ORD_LANZA_WAV_POS: {
            const ValorProvisional p = operando(1);
            if (!p.poligono) break;
            const Vec3 punto{p.punto[0], p.punto[1], p.punto[2]};
            PlaySonidoEnPos(int32_t(CodigoCuatro(operando(0).texto.c_str())), punto, EscenarioDe(p.poligono), nullptr,
                            kVolumenScript);
            break;
        }
        case ORD_LANZA_WAV_BICHO: {
            Bicho* b = operando(1).bicho;
            if (!b) break;
            const Vec3 punto{b->pos[0], b->pos[1], b->pos[2]};
            PlaySonidoEnPos(int32_t(CodigoCuatro(operando(0).texto.c_str())), punto, b->escenario, nullptr,
                            kVolumenScript);
            break;
        }
        case ORD_SET_NO_CONTROLABLE_CHUSMA:
            if (miembro && miembro->clase == 0 && miembro->bicho) {
                miembro->bicho->NotifyEvento(kEventoNoControlableChusma, intptr_t(operando(0).entero));
            }
            break;
        case ORD_SET_EVENTO_INTERRUPCION: eventoInterrupcion = int32_t(CodigoCuatro(operando(0).texto.c_str())); break;
        case ORD_ACTIVA_FLAGS_GRUPO:
            if (programa->grupo)
                programa->grupo->flagsEstado |= programa->grupo->GetMascaraFlag(operando(0).texto.c_str());
            break;
        default: break;
    }
}

void InstanciaScript::ClearVariables() {
    if (variables) (void)variables->Valida();
}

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
        if (!grabar) {
            variables = std::make_unique<VariablesProvisionales>();
            if (programa) variables->Copia(programa->declaracion);
        }
        if (!variables) variables = std::make_unique<VariablesProvisionales>();
        if (variables->SerializaCabecera(grabar, s) || variables->Serializa(grabar, s)) r = 1;
    }
    if (!grabar) {
        if (variables && programa && programa->grupo) variables->padre = &programa->grupo->variables;
        if (miembro) miembro->Resolve();
    }
    if (s->HayError()) r = 1;
    return r;
}

int GrupoScript::SerializaVariables(MarcoScript& m, int grabar, StreamGrabacion* s) {
    SerializaRefScript(m.programa, grabar, s);
    if (!grabar) {
        m.variables = std::make_unique<VariablesProvisionales>();
        if (m.programa) m.variables->Copia(m.programa->declaracion);
    }
    if (!m.variables) m.variables = std::make_unique<VariablesProvisionales>();
    if (m.variables->SerializaCabecera(grabar, s) || m.variables->Serializa(grabar, s)) return 1;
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
        for (MarcoScript& m : is.marcos) m = MarcoScript();
        is.numMarcos = numMarcos;
    }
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
    return is.Serializa(grabar, s);
}
