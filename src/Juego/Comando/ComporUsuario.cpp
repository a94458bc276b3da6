// The player unit's lifecycle: reading its description, attaching to and leaving its character,
// activation, restoration, teleport, weight and release.
#include "Juego/Comando/ComporUsuario.h"

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Scripts/EjecutorScript.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t kSonidoCaida = ('C' << 24) | ('C' << 16) | ('A' << 8) | 'E';

template <class T> void Borra(T*& p) {
    delete p;
    p = nullptr;
}

// The weapon the unit holds first: the first kind of this list the character carries.
struct ArmaInicial {
    uint32_t tipoBicho;
    int32_t tipoArma;
};
constexpr ArmaInicial kArmasIniciales[] = {{11, 1}, {56, 4}, {12, 3}, {36, 7}};

} // namespace

uint32_t CodigoEvento(const char* texto) {
    uint32_t c = 0;
    for (int i = 0; i < 4 && texto && texto[i]; i++) c |= uint32_t(uint8_t(texto[i])) << (24 - 8 * i);
    return c;
}

ComporUsuario::~ComporUsuario() {
    // The character may outlive its unit: it must not keep pointing at the record.
    if (bicho && bicho->interfaz == &estadoInterfaz) bicho->interfaz = nullptr;
    // Components a test installed on a unit never initialised go too.
    LiberaComponentes();
    Compor::Libera();
    acciones.Vacia();
    objetosTrampa.Vacia();
    aleatorio.Free();
    DestroyBase();
}

void ComporUsuario::Libera() {
    if (!activo) return;
    LiberaComponentes();
    Compor::Libera();
}

void ComporUsuario::ClearCampos() {
    flagsUnidad = 0;
    estadoImpacto = 0;
    datosInicio = nullptr;
    accionActual = accionApostarse = nullptr;
    gestorMovimiento = nullptr;
    muerte = nullptr;
    reproductorAnim = nullptr;
    armaEnMano = nullptr;
    aleatorio.Clear();
    ordenPendiente = Orden{};
    alturaOjos = 0;
    estadoInterfaz.Reset();
    objetoUnico = trajeActual = nullptr;
    intervaloInquieto = contadorInquieto = 0;
    animInquieta = 0;
    eventoAlInteractuar = eventoManejable = eventoActivaRata = 0;
    parpadeoTicks = parpadeoPasos = 0;
    parpadeoActivo = 0;
    parpadeoAnim = 0;
    saltaVallas = saltaAcantilados = esperaMotor = opcionModelo = 0;
    empiezaTorturado = empiezaAtado = empiezaNoSeleccionado = empiezaInteractuable = 0;
    rataActiva = 0;
    armaPreparada = 1;
    aire = agarre = agarreMax = frio = frioMax = 0;
    soldadoDistraido = interrogado = nullptr;
    estado = 0;
    ejecutorScript = nullptr;
    peso = 0;
    zonaTraje = -1;
    dramaActivo = 0;
    dramaTicks = 0;
    dramaEvento = -1;
    vestidoAlInicio = 0;
    controlador = nullptr;
    paracaidas = nullptr;
    paracaidasActivo = 0;
    animTraje = 0;
    impactoEsteTick = 0;
    codigoUltimaOrden = 0;
    esperaImpacto = 0;
    contadorAgarre = 0;
}

void ComporUsuario::LiberaComponentes() {
    AccionUsuario* a = nullptr;
    while (acciones.PopPrimero(&a)) RegistroAU::Destruye(a);
    accionActual = accionApostarse = nullptr;
    if (muerte) muerte->Release();
    Borra(muerte);
    if (gestorMovimiento) gestorMovimiento->Release();
    Borra(gestorMovimiento);
    if (reproductorAnim) reproductorAnim->Release();
    Borra(reproductorAnim);
    Borra(armaEnMano);
    Borra(ejecutorScript);
    Borra(datosInicio);
    Borra(paracaidas);
    paracaidasActivo = 0;
}

void ComporUsuario::SetGestorMovimiento(GestorMovimiento* g) {
    if (gestorMovimiento != g) delete gestorMovimiento;
    gestorMovimiento = g;
    if (muerte) muerte->SetGestorMovimiento(g);
}

void ComporUsuario::SetMuerte(Muerte* m) {
    if (muerte != m) delete muerte;
    muerte = m;
}

void ComporUsuario::SetReproductorAnim(ReproductorAnim* r) {
    if (reproductorAnim != r) delete reproductorAnim;
    reproductorAnim = r;
}

void ComporUsuario::SetArmaEnMano(ArmaEnMano* a) {
    if (armaEnMano != a) delete armaEnMano;
    armaEnMano = a;
}

int ComporUsuario::LeeAcciones(NodoMsb* lista) {
    if (!lista) return 0;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        NodoMsb* e = lista->GetElemento(i);
        char clase[kLargoClase] = {};
        if (NodoMsb* n = e ? e->GetElemento(0) : nullptr) n->CopyCadena(clase, sizeof(clase));
        clase[kLargoClase - 1] = 0;
        AccionUsuario* a = clase[0] ? RegistroAU::Create(clase) : nullptr;
        if (!a) {
            std::fprintf(stderr, "kstv2: player unit: unknown user action \"%s\"\n", clase);
            return 1;
        }
        if (a->Init(e->GetElemento(1))) {
            std::fprintf(stderr, "kstv2: player unit: user action \"%s\" failed to initialise\n", clase);
            RegistroAU::Destruye(a);
            return 1;
        }
        if (!AddAccion(a)) {
            RegistroAU::Destruye(a);
            return 1;
        }
    }
    return 0;
}

bool ComporUsuario::AddAccion(AccionUsuario* a) {
    if (!a || acciones.GetBloqueos() > 0) return false;
    return acciones.Add(a);
}

void ComporUsuario::QuitaAccion(AccionUsuario* a) {
    if (!a || !acciones.RemoveElemento(a)) return;
    if (accionActual == a) accionActual = nullptr;
    if (accionApostarse == a) accionApostarse = nullptr;
    RegistroAU::Destruye(a);
}

AccionUsuario* ComporUsuario::FindAccion(int32_t codigo) const {
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n)) {
        AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n);
        if (a && a->GetCodigo() == codigo) return a;
    }
    return nullptr;
}

int ComporUsuario::Init(NodoMsb* p) {
    Libera();
    ClearCampos();
    int r = Compor::Init(p);
    if (!r && p) r = LeeAcciones(p->FindTag("ACCIONES"));
    if (!r && p) r = LeeAcciones(p->FindTag("ACCIONES2"));
    char texto[kLargoNombre] = {};
    if (p) {
        p->GetCadenaTag("EVENTO_AL_INTERACTUAR", texto, sizeof(texto), "");
        eventoAlInteractuar = CodigoEvento(texto);
        p->GetCadenaTag("EVENTO_PARA_HACERME_MANEJABLE", texto, sizeof(texto), "");
        eventoManejable = CodigoEvento(texto);
        p->GetCadenaTag("EVENTO_ACTIVA_RATA", texto, sizeof(texto), "");
        eventoActivaRata = CodigoEvento(texto);
    }
    bool armaLista = false;
    if (!r) {
        muerte = new Muerte;
        r = muerte->Init(p, GetEstadoPartida().dificultad != 0);
    }
    if (!r) {
        gestorMovimiento = new GestorMovimiento;
        r = gestorMovimiento->Init(p ? p->FindTag("GESTOR_MOVIMIENTO") : nullptr);
    }
    if (!r) {
        // The player may fail without failing the unit.
        reproductorAnim = new ReproductorAnim;
        if (reproductorAnim->Init(p)) Borra(reproductorAnim);
        armaEnMano = new ArmaEnMano;
        r = armaEnMano->Init(this);
        armaLista = !r;
    }
    if (armaLista && p) {
        empiezaTorturado = p->GetBoolTag("EMPIEZA_TORTURADO", false);
        empiezaAtado = p->GetBoolTag("EMPIEZA_ATADO", false);
        empiezaNoSeleccionado = p->GetBoolTag("EMPIEZA_NO_SELECCIONADO", false);
        empiezaInteractuable = p->GetBoolTag("EMPIEZA_INTERACTUABLE", false);
        vestidoAlInicio = p->GetBoolTag("VESTIDO_AL_INICIO", false);
    }
    if (p) {
        saltaVallas = p->GetBoolTag("SALTA_VALLAS", false);
        saltaAcantilados = p->GetBoolTag("SALTA_ACANTILADOS", false);
    }
    if (!r) {
        ejecutorScript = new EjecutorScript;
        r = ejecutorScript->Init(p);
    }
    if (!r) {
        datosInicio = new DatosInicioUsuario;
        if (p) {
            p->GetCadenaTag("ESCONDITEINICIAL", datosInicio->esconditeInicial, kLargoNombre, "");
            p->GetCadenaTag("DUENO", datosInicio->dueno, kLargoNombre, "");
            p->GetCadenaTag("EVENTO_LANZA_PARACAIDAS_LLEGADA_SUELO", texto, sizeof(texto), "");
            if (texto[0]) eventoManejable = CodigoEvento(texto);
        }
        // A sound that cannot be preloaded only plays later, or not at all.
        PrecargaSonido(int32_t(kSonidoCaida));
    }
    if (r) {
        LiberaComponentes();
        Compor::Libera();
        return r;
    }
    return activo ? 0 : 1;
}

int ComporUsuario::SetBicho(Bicho* b) {
    int r = 1;
    if (!bicho && b) {
        r = Compor::SetBicho(b);
        estadoInterfaz.Reset();
        b->interfaz = &estadoInterfaz;
        const int32_t indice = GetIndiceComandoToken(b->GetNombreToken());
        if (indice != kIndicePerro) SetDetectable();
        if (!empiezaNoSeleccionado)
            b->flagsControl |= 0x1 | 0x10;
        else
            b->flagsEstado |= 0x800000;
        if (empiezaInteractuable) b->flagsControl |= 0x800;
        if (datosInicio && datosInicio->dueno[0]) {
            controlador = g_Mundo ? g_Mundo->FindBicho(datosInicio->dueno) : nullptr;
            b->flagsExtra |= 0x200000;
        }
        if (b->contadores) b->contadores->SetFlag();
        b->flagsA |= 0x80;
        if (reproductorAnim) reproductorAnim->SetBicho(b);
        if (armaEnMano) armaEnMano->SetBicho(b);
        if (gestorMovimiento) gestorMovimiento->SetBicho(b);
        if (b->contenido)
            for (NodoLista* n = b->contenido->GetLista().GetPrimerNodo(); n;
                 n = b->contenido->GetLista().GetSiguiente(n))
                if (EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n)) AddObjeto(e->bicho);
        for (NodoLista* n = acciones.GetPrimerNodo(); n && !r; n = acciones.GetSiguiente(n))
            if (AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n)) r = a->SetBicho(b, this);
        if (!r) {
            r = muerte ? muerte->SetBicho(b) : 1;
            if (muerte) muerte->SetGestorMovimiento(gestorMovimiento);
        }
        if (!r) {
            alturaOjos = b->volumen ? b->volumen->GetAltura() : 30.0f;
            aire = GetValorDificultad(b);
            agarre = agarreMax = GetDatoComandoTokenAgarre(b->GetNombreToken());
            frio = frioMax = GetDatoComandoTokenFrio(b->GetNombreToken());
            aleatorio.SetSemillaNombre(b->GetNombreToken());
            intervaloInquieto = 300 + (300 - 27 * indice) % 300;
        }
    }
    if (b) {
        if (GetFlagTipoNombre(b->GetNombreToken())) b->flagsEstado |= 0x40;
        if (ejecutorScript) ejecutorScript->SetBicho(b);
        b->HideParteModelo("tarvok");
        if (armaEnMano)
            for (const ArmaInicial& arma : kArmasIniciales)
                if (b->HasContenidoTipo(arma.tipoBicho)) {
                    armaEnMano->SelectArma(arma.tipoArma);
                    break;
                }
    }
    return r;
}

void ComporUsuario::QuitaBicho() {
    if (bicho) {
        bicho->interfaz = nullptr;
        bicho->flagsControl &= ~(0x1u | 0x10u);
        ClearDetectable();
        bicho->flagsEstado &= ~0x2000u;
    }
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n))
        if (AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n)) a->ClearBicho();
    if (muerte) muerte->QuitaBicho();
    if (reproductorAnim) reproductorAnim->ClearBicho();
    if (ejecutorScript) ejecutorScript->QuitaBicho();
    Compor::QuitaBicho();
}

void ComporUsuario::PostInit() {
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n))
        if (AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n)) a->PostInit();
    if (bicho && bicho->contenido)
        for (NodoLista* n = bicho->contenido->GetLista().GetPrimerNodo(); n;
             n = bicho->contenido->GetLista().GetSiguiente(n))
            if (EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n))
                if (e->bicho) AddPeso(e->bicho->pesoGramos);
    accionApostarse = FindAccion(kCodigoApostarse);
    if (datosInicio && datosInicio->esconditeInicial[0] && g_Mundo)
        datosInicio->escondite = g_Mundo->FindBicho(datosInicio->esconditeInicial);
}

void ComporUsuario::PostCargaPartida() {
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n))
        if (AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n)) a->PostCargaPartida();
    accionApostarse = FindAccion(kCodigoApostarse);
}

void ComporUsuario::OnTeleporta() {
    if (!bicho || (bicho->flagsEstado & (0x1 | 0x20)) || bicho->dentroDe) return;
    if (reproductorAnim) reproductorAnim->Stop();
    animInquieta = 0;
}

void ComporUsuario::AddPeso(int32_t gramos) {
    peso += uint32_t(gramos);
    if (!bicho) return;
    const float maximo = GetDatoComandoTokenPeso(bicho->GetNombreToken());
    if (maximo > 0 && float(peso) >= maximo)
        bicho->flagsEstado |= 0x100000;
    else
        bicho->flagsEstado &= ~0x100000u;
}

void ComporUsuario::RemovePeso(int32_t gramos) { AddPeso(-gramos); }
