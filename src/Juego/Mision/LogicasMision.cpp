// The mission-specific logic classes.
#include "Juego/Mision/LogicasMision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Efectos/HuidaAvioneta.h"
#include "Juego/Efectos/HuidaHidroavion.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/FinMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/ListasBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorGruposScript.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TablaCadenas.h"
#include "utils/TextoSinCaso.h"
#include "utils/ClaveCuatro.h"

#include <algorithm>
#include <iterator>
#include <cstdio>
#include <cstring>

using grabacion_mision::Cuenta;
using grabacion_mision::Falla;
using grabacion_mision::Presencia;
using grabacion_mision::Relleno;

namespace {

Mision* MisionActual() { return g_Mundo ? g_Mundo->mision : nullptr; }

void Lanza(int32_t evento) {
    if (Mision* m = MisionActual()) m->LanzaEvento(evento);
}

void Termina(int32_t codigo) {
    if (Mision* m = MisionActual())
        if (FinMision* f = m->GetFinMision()) f->Dispara(codigo);
}

void PonFlag(const char* nombre) {
    if (Mision* m = MisionActual())
        if (FlagsMision* f = m->GetFlags()) f->SetValor(nombre, 1);
}

GestorGruposScript* Grupos() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->gruposScript.get() : nullptr;
}

bool Vivo(const Bicho* b) { return !(b->flagsEstado & ConjuntoBichos::kFueraDeCombate); }

} // namespace

// --- BU ---

int LogicaMisionBU::Init(const NodoMsb* local) {
    const NodoMsb* dep = local ? local->FindTag("DEPURACION") : nullptr;
    activarConEvu2 = dep && dep->GetBoolTag("ACTIVAR_INVASION_CON_EVU2", false) ? 1 : 0;
    return LogicaMision::Init(local);
}

void LogicaMisionBU::OnEvento(int32_t evento) {
    if (estado == ESPERANDO_INICIAR_INVASION &&
        (evento == ClaveCuatro("IINV") || (activarConEvu2 && evento == ClaveCuatro("EVU2"))))
        pedida = 1;
}

void LogicaMisionBU::Update() {
    if (estado != ESPERANDO_INICIAR_INVASION || !pedida || !g_Mundo) return;
    if (GestorGruposScript* grupos = Grupos()) {
        // Collected first: moving a member may touch the world's lists.
        std::vector<Bicho*> sueltos;
        for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
            Bicho* b = it.Get();
            if (b && Vivo(b) && b->tipo == TPB_SOLDADO && !grupos->GetGrupoDeBicho(b)) sueltos.push_back(b);
        }
        for (Bicho* b : sueltos) grupos->CambiaMiembroDeGrupo(b, "INVASION_BICHOS_SUELTOS");
    }
    Lanza(ClaveCuatro("IIBS"));
    if (Mision* m = MisionActual())
        if (EstadisticasMision* e = m->GetEstadisticas()) e->ActualizaBajas();
    estado = INVASION_INICIADA;
}

int LogicaMisionBU::SerializaPropio(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, estado);
    s->SerializaUint8(grabar, pedida);
    s->SerializaUint8(grabar, activarConEvu2);
    if (s->HayError()) return 1;
    if (estado != ESPERANDO_INICIAR_INVASION && estado != INVASION_INICIADA)
        return Falla(s, "mission logic BU: bad state");
    return 0;
}

// --- CZ ---

LogicaMisionCZ::LogicaMisionCZ() {
    static const char* const nombres[3] = {"DOC_CODEBOOK", "DOC_MAP", "DOC_REF"};
    static const int32_t eventos[3] = {ClaveCuatro("DOCC"), ClaveCuatro("DOCM"), ClaveCuatro("DOCR")};
    for (int i = 0; i < 3; i++) {
        documentos[i] = {};
        std::memcpy(documentos[i].nombre, nombres[i], std::strlen(nombres[i]));
        documentos[i].evento = eventos[i];
    }
}

void LogicaMisionCZ::OnInteraccion(Bicho* objeto, Bicho*) {
    if (!objeto || objeto->tipo != TPB_DOCS_ZEZIDIV) return;
    char token[32] = {};
    if (const char* t = objeto->GetNombreToken()) std::memcpy(token, t, std::min<size_t>(std::strlen(t), 31));
    for (Documento& d : documentos)
        if (IgualTextoSinCaso(token, d.nombre) && !d.cogido) {
            d.cogido = 1;
            Lanza(d.evento);
            return;
        }
}

int LogicaMisionCZ::SerializaPropio(int grabar, StreamGrabacion* s) {
    for (Documento& d : documentos) {
        if (grabar) d.nombre[31] = 0;
        s->Serializa(grabar, d.nombre, 32);
        d.nombre[31] = 0;
        s->SerializaUint8(grabar, d.cogido);
        Relleno(grabar, 3, s);
        s->SerializaInt32(grabar, d.evento);
    }
    return s->HayError() ? 1 : 0;
}

// --- HL and IS: the escape aircraft ---

namespace {

// The world's effect of that id when it is of that kind.
template <class T> T* AvionDeClave(int32_t clave) {
    if (!g_Mundo || clave == 0) return nullptr;
    return dynamic_cast<T*>(g_Mundo->FindChuminadaClave(clave));
}

// Hands a started effect to the world and gives its id; 0 (the effect deleted) without a world.
int32_t EntregaAlMundo(AnimadorEscenario* a) {
    if (!g_Mundo) {
        RegistroChuminadas::Destruye(a);
        return 0;
    }
    g_Mundo->AddChuminada(a);
    return a->GetId();
}

} // namespace

int LogicaMisionHL::Init(const NodoMsb* local) {
    LogicaMision::Init(local);
    clave = 0;
    auto* avion = dynamic_cast<HuidaAvioneta*>(RegistroChuminadas::Create("AVIONETA_HIELO"));
    if (!avion || avion->Activa()) {
        if (avion) RegistroChuminadas::Destruye(avion);
        std::fprintf(stderr, "mission logic HL: the light aircraft cannot be made\n");
        return 1;
    }
    clave = EntregaAlMundo(avion);
    return clave ? 0 : 1;
}

void LogicaMisionHL::OnEvento(int32_t evento) {
    if (evento == ClaveCuatro("TOCO")) {
        if (HuidaAvioneta* a = AvionDeClave<HuidaAvioneta>(clave)) a->Despega();
    } else if (evento == ClaveCuatro("CHAC")) {
        clave = 0;
        GetServiciosMision().NotificaEvento("AVION_HA_TERMINADO");
    }
}

int LogicaMisionHL::SerializaPropio(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, clave);
    return s->HayError() ? 1 : 0;
}

int LogicaMisionIS::Init(const NodoMsb* local) {
    LogicaMision::Init(local);
    clave = 0;
    estado = ESPERANDO_TODO_CONSEGUIDO;
    if (!local || !local->FindTag("PILOTO_LANCHA") || !local->FindTag("ZONA_MANDAR_LANCHA")) {
        std::fprintf(stderr, "mission logic IS: PILOTO_LANCHA and ZONA_MANDAR_LANCHA are needed\n");
        return 1;
    }
    local->GetCadenaTag("PILOTO_LANCHA", piloto, int32_t(sizeof piloto), "");
    char nombreZona[64] = {};
    local->GetCadenaTag("ZONA_MANDAR_LANCHA", nombreZona, int32_t(sizeof nombreZona), "");
    const Mision* m = MisionActual();
    zona = m && m->GetZonas() ? m->GetZonas()->FindZona(nombreZona) : -1;
    const NodoMsb* dep = local->FindTag("DEPURACION");
    helicesConEvu3 = dep && dep->GetBoolTag("ACTIVAR_HELICES_CON_EVU3", false) ? 1 : 0;
    huidaConEvu4 = dep && dep->GetBoolTag("ACTIVAR_HUIDA_CON_EVU4", false) ? 1 : 0;
    auto* avion = dynamic_cast<HuidaHidroavion*>(RegistroChuminadas::Create("HUIDA_HIDROAVION"));
    if (!avion ||
        avion->Lanza(local->GetIntTag("TICKS_RETROCEDER_AVION", 0), local->GetIntTag("TICKS_AVANZAR_AVION", 0))) {
        if (avion) RegistroChuminadas::Destruye(avion);
        std::fprintf(stderr, "mission logic IS: the water aircraft cannot be made\n");
        return 1;
    }
    clave = EntregaAlMundo(avion);
    return clave ? 0 : 1;
}

void LogicaMisionIS::OnEvento(int32_t evento) {
    if (estado == ESPERANDO_TODO_CONSEGUIDO) {
        if (evento == ClaveCuatro("TOCO") || (huidaConEvu4 && evento == ClaveCuatro("EVU4"))) {
            if (HuidaHidroavion* a = AvionDeClave<HuidaHidroavion>(clave)) a->Despega();
            estado = ESPERANDO_AVION_HUIDO;
        }
    } else if (evento == ClaveCuatro("CHAC")) {
        clave = 0;
        GetServiciosMision().NotificaEvento("MSG_HIDROAVION_SE_HA_IDO");
    }
}

int LogicaMisionIS::SerializaPropio(int grabar, StreamGrabacion* s) {
    if (grabar) piloto[31] = 0;
    s->Serializa(grabar, piloto, 32);
    piloto[31] = 0;
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, zona);
    s->SerializaInt32(grabar, clave);
    s->SerializaUint8(grabar, helicesConEvu3);
    s->SerializaUint8(grabar, huidaConEvu4);
    if (s->HayError()) return 1;
    if (estado != ESPERANDO_TODO_CONSEGUIDO && estado != ESPERANDO_AVION_HUIDO)
        return Falla(s, "mission logic IS: bad state");
    return 0;
}

// --- SB ---

void LogicaMisionSB::BuscaLista() {
    Mision* m = MisionActual();
    lista = m && m->GetListasBichos() ? m->GetListasBichos()->FindIndice("MARINEROS") : -1;
}

void LogicaMisionSB::OnBichoMuerto(Bicho* b) {
    Mision* m = MisionActual();
    if (!m || !m->GetListasBichos() || lista < 0) return;
    const ConjuntoBichos* c = m->GetListasBichos()->GetConjunto(lista);
    if (c && c->Contiene(b)) PonFlag("FL_CHUSMA_MUERTOS");
}

void LogicaMisionSB::OnEvento(int32_t evento) {
    if (evento != ClaveCuatro("SUAC") || !g_Mundo) return;
    for (const char* nombre : {"AMETRALLADORA_SUB_PROA", "AMETRALLADORA_SUB_POPA"})
        if (Bicho* b = g_Mundo->FindBicho(nombre)) b->SetVisible(false);
    Lanza(ClaveCuatro("ABSU"));
    GetServiciosMision().NotificaEvento("SUBMARINO_ZARPANDO");
}

// --- SB_NOCTURNA ---

void LogicaMisionSBNocturna::OnEvento(int32_t evento) {
    if (evento == ClaveCuatro("RALA")) ralaOcurrido = 1;
    if (evento == ClaveCuatro("RANA")) ranaOcurrido = 1;
}

bool LogicaMisionSBNocturna::PuedeLanzarEvento(int32_t evento) {
    if (evento == ClaveCuatro("RALA")) return !ranaOcurrido;
    if (evento == ClaveCuatro("RANA")) return !ralaOcurrido;
    return true;
}

int LogicaMisionSBNocturna::SerializaPropio(int grabar, StreamGrabacion* s) {
    uint32_t v = uint32_t(estado & 3) | (ralaOcurrido ? 4u : 0u) | (ranaOcurrido ? 8u : 0u);
    s->SerializaUint32(grabar, v);
    if (s->HayError()) return 1;
    if (!grabar) {
        estado = int32_t(v & 3);
        ralaOcurrido = (v & 4) ? 1 : 0;
        ranaOcurrido = (v & 8) ? 1 : 0;
    }
    return 0;
}

// --- SH ---

int LogicaMisionSH::Init(const NodoMsb* local) {
    contador = 0;
    return LogicaMision::Init(local);
}

void LogicaMisionSH::OnEvento(int32_t evento) {
    if (evento == ClaveCuatro("LZE0")) {
        Mision* m = MisionActual();
        const ListaZonasMapa* zonas = m ? m->GetZonas() : nullptr;
        GestorGruposScript* grupos = Grupos();
        if (zonas && grupos && g_Mundo) {
            const int32_t izq = zonas->FindZona("ZONA_ZERO0_IZQ");
            const int32_t der = zonas->FindZona("ZONA_ZERO0_DER");
            std::vector<std::pair<Bicho*, const char*>> cambios;
            for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
                Bicho* b = it.Get();
                if (!b || b->tipo != TPB_SOLDADO) continue;
                if (izq >= 0 && zonas->ContieneBicho(b, uint32_t(izq)))
                    cambios.push_back({b, "GRUPO_JAPOS_IZQ_ZERO0"});
                else if (der >= 0 && zonas->ContieneBicho(b, uint32_t(der)))
                    cambios.push_back({b, "GRUPO_JAPOS_DER_ZERO0"});
            }
            for (const auto& c : cambios) {
                grupos->CambiaMiembroDeGrupo(c.first, c.second);
                contador++;
            }
        }
        Lanza(contador < 1 ? ClaveCuatro("QUJA") : ClaveCuatro("SAJA"));
    } else if (evento == ClaveCuatro("JALL")) {
        if (--contador <= 0) Lanza(ClaveCuatro("QUJA"));
    }
}

int LogicaMisionSH::SerializaPropio(int grabar, StreamGrabacion* s) {
    s->SerializaInt32(grabar, contador);
    return s->HayError() ? 1 : 0;
}

// --- ECL ---

namespace {
constexpr int32_t kMaxPuntosCarrera = 4096;

PoligonoSuelo* PoligonoExterior(float x, float y) {
    Escenario* e = g_Mundo ? g_Mundo->FindEscenario("EXTERIOR") : nullptr;
    Sector* s = e ? e->GetSector() : nullptr;
    return s ? s->FindPoligono(x, y) : nullptr;
}
} // namespace

int LogicaMisionECL::Init(const NodoMsb* local) {
    ruta.clear();
    const NodoMsb* vueltasNodo = local ? local->FindTag("NUM_VUELTAS") : nullptr;
    const NodoMsb* rutaNodo = local ? local->FindTag("RUTA") : nullptr;
    if (!vueltasNodo || !rutaNodo) return 1;
    numVueltas = vueltasNodo->GetInt();
    const int32_t n = rutaNodo->GetNumElementos();
    if (n < 2 || n > kMaxPuntosCarrera) return 1;
    for (int32_t i = 0; i < n; i++) {
        float x = 0, y = 0, z = 0;
        if (const NodoMsb* p = rutaNodo->GetElemento(i)) p->GetVector3(x, y, z);
        ruta.insert(ruta.end(), {x, y, z});
    }
    return LogicaMision::Init(local);
}

void LogicaMisionECL::SetPuntosControl(std::vector<PoligonoSuelo*> puntos, PoligonoSuelo* inicial) {
    puntosControl = std::move(puntos);
    ruta.clear();
    rastro.clear();
    actual = anterior = inicial;
    vueltas = 0;
    estado = EC_COMENZANDO_CARRERA;
    siguiente = puntosControl.empty() ? 0 : 1 % int32_t(puntosControl.size());
}

void LogicaMisionECL::StartMision() {
    std::vector<PoligonoSuelo*> puntos;
    for (size_t i = 0; i + 2 < ruta.size(); i += 3) puntos.push_back(PoligonoExterior(ruta[i], ruta[i + 1]));
    lancha = g_Mundo ? g_Mundo->FindBicho("LANCHA") : nullptr;
    SetPuntosControl(std::move(puntos), lancha ? lancha->poligono : nullptr);
}

void LogicaMisionECL::Start() {
    lancha = g_Mundo ? g_Mundo->FindBicho("LANCHA") : nullptr;
    actual = lancha ? lancha->poligono : nullptr;
}

void LogicaMisionECL::Update() {
    if (!lancha || puntosControl.empty()) return;
    Avanza(PoligonoExterior(lancha->pos[0], lancha->pos[1]));
}

void LogicaMisionECL::Avanza(PoligonoSuelo* nuevo) {
    if (puntosControl.empty()) return;
    anterior = actual;
    actual = nuevo;
    const int32_t n = int32_t(puntosControl.size());
    if (estado == EC_COMENZANDO_CARRERA) {
        if (actual && actual == puntosControl[0]) {
            estado = EC_SIGUIENDO_RUTA_CORRECTA;
            Lanza(ClaveCuatro("INTI"));
        }
        return;
    }
    if ((estado != EC_SIGUIENDO_RUTA_CORRECTA && estado != EC_SIGUIENDO_RUTA_ERRONEA) || actual == anterior) return;
    if (estado == EC_SIGUIENDO_RUTA_CORRECTA) {
        if (siguiente < 0 || siguiente >= n || actual != puntosControl[size_t(siguiente)]) {
            estado = EC_SIGUIENDO_RUTA_ERRONEA;
            rastro.push_back(anterior);
            return;
        }
        const bool salida = siguiente == 0;
        siguiente = (siguiente + 1) % n;
        if (salida && ++vueltas == numVueltas) {
            estado = EC_CARRERA_COMPLETADA;
            Lanza(ClaveCuatro("CACO"));
        }
        return;
    }
    const auto it = std::find(rastro.rbegin(), rastro.rend(), actual);
    if (it == rastro.rend()) {
        rastro.push_back(anterior);
        return;
    }
    rastro.erase(std::prev(it.base()), rastro.end());
    if (rastro.empty()) estado = EC_SIGUIENDO_RUTA_CORRECTA;
}

void LogicaMisionECL::OnEvento(int32_t evento) {
    if (evento != ClaveCuatro("TIAG") || estado == EC_CARRERA_COMPLETADA || estado == EC_CARRERA_FRACASADA) return;
    estado = EC_CARRERA_FRACASADA;
    PonFlag("FL_TIEMPO_AGOTADO");
    Termina(12);
}

int LogicaMisionECL::SerializaPropio(int grabar, StreamGrabacion* s) {
    int32_t num = int32_t(puntosControl.size());
    s->SerializaInt32(grabar, estado);
    s->SerializaInt32(grabar, numVueltas);
    s->SerializaInt32(grabar, vueltas);
    if (!Cuenta(grabar, s, num, 4, kMaxPuntosCarrera)) return Falla(s, "mission logic ECL: bad checkpoint count");
    if (estado < EC_COMENZANDO_CARRERA || estado > EC_CARRERA_FRACASADA)
        return Falla(s, "mission logic ECL: bad state");
    const bool hay = Presencia(grabar, !puntosControl.empty(), s);
    if (s->HayError()) return 1;
    if (!grabar) puntosControl.assign(hay ? size_t(num) : 0, nullptr);
    if (hay)
        for (PoligonoSuelo*& p : puntosControl)
            if (SerializaRefSector(grabar, p, s)) return Falla(s, "mission logic ECL: bad checkpoint");
    s->SerializaInt32(grabar, siguiente);
    uint8_t hayRastro = 1;
    s->SerializaUint8(grabar, hayRastro);
    int32_t numRastro = int32_t(rastro.size());
    if (!Cuenta(grabar, s, numRastro, 4, kMaxPuntosCarrera)) return Falla(s, "mission logic ECL: bad trail count");
    if (!grabar) rastro.assign(size_t(numRastro), nullptr);
    for (PoligonoSuelo*& p : rastro)
        if (SerializaRefSector(grabar, p, s)) return Falla(s, "mission logic ECL: bad trail polygon");
    if (s->HayError()) return 1;
    if (!grabar && !puntosControl.empty() && (siguiente < 0 || siguiente >= int32_t(puntosControl.size())))
        return Falla(s, "mission logic ECL: bad next checkpoint");
    if (!grabar) ruta.clear();
    return 0;
}

// --- TU02 ---

void LogicaMisionTU02::OnEvento(int32_t evento) {
    if (evento == ClaveCuatro("ALMU")) Termina(12);
}

// --- VERSUS ---

int LogicaMisionVERSUS::Init(const NodoMsb* local) {
    aliados = std::make_unique<ConjuntoBichos>();
    alemanes = std::make_unique<ConjuntoBichos>();
    aliados->nombre = "ALIADOS";
    alemanes->nombre = "ALEMANES";
    aliados->cargado = alemanes->cargado = 1;
    return LogicaMision::Init(local);
}

void LogicaMisionVERSUS::StartMision() {
    if (!g_Mundo || !aliados || !alemanes) return;
    for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b) continue;
        if (b->bando == BANDO_ALIADO) aliados->Add(b);
        if (b->bando == BANDO_ALEMAN) alemanes->Add(b);
    }
}

void LogicaMisionVERSUS::Start() {
    if (aliados) aliados->Resolve();
    if (alemanes) alemanes->Resolve();
}

void LogicaMisionVERSUS::OnBichoMuerto(Bicho* b) {
    if (aliados) aliados->OnBichoMuerto(b);
    if (alemanes) alemanes->OnBichoMuerto(b);
}

void LogicaMisionVERSUS::Update() {
    if (!aliados || !alemanes) return;
    const int32_t lado = GetEstadoPartida().bandoLocal;
    int32_t codigo = 0;
    if (aliados->vivosNotificados == 0) codigo = lado == BANDO_ALIADO ? 10 : 11;
    if (alemanes->vivosNotificados == 0) codigo = lado == BANDO_ALEMAN ? 11 : 10;
    if (codigo) Termina(codigo);
}

int LogicaMisionVERSUS::SerializaPropio(int grabar, StreamGrabacion* s) {
    for (std::unique_ptr<ConjuntoBichos>* lista : {&aliados, &alemanes}) {
        const bool hay = Presencia(grabar, *lista != nullptr, s);
        if (s->HayError()) return 1;
        if (!grabar) lista->reset(hay ? new ConjuntoBichos : nullptr);
        if (hay && (*lista)->Serializa(grabar, s)) return Falla(s, "mission logic VERSUS: bad creature list");
    }
    return 0;
}
