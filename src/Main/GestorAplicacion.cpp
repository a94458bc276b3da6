// The application manager.
#include "Main/GestorAplicacion.h"

#include "Main/VentanaPrincipal.h"
#include "Menus/ListaMisiones.h"
#include "Plataforma/Reloj.h"
#include "utils/Memoria.h"
#include "utils/MensajePantalla.h"
#include "utils/ParametrosGlobales.h"
#include "utils/Utilidades.h"

GestorAplicacion* g_GestorAplicacion = nullptr;

namespace {
bool g_salirPedido = false;
bool g_capturaPedida = false;
} // namespace

void PideSalir() { g_salirPedido = true; }
bool IsSalirPedido() { return g_salirPedido; }
void PideCapturaPantalla() { g_capturaPedida = true; }
bool TomaCapturaPedida() {
    bool pedida = g_capturaPedida;
    g_capturaPedida = false;
    return pedida;
}

int GestorAplicacion::Init() {
    int n = g_ParametrosGlobales ? g_ParametrosGlobales->GetInt("GESTOR_APLICACION", "NUMEROMAXIMODERUNSINPINTAR", 24)
                                 : 24;
    tiempos_.kMin = CalculaKminSalto(n);
    // A list that does not load leaves an empty campaign.
    auto* lista = new ListaMisiones;
    lista->Load();
    SetListaMisiones(lista);
    selloUltimoFrame_ = marcaLimitador_ = PlataformaContador();
    iniciado_ = true;
    return 0;
}

void GestorAplicacion::Destruye() {
    SetListaMisiones(nullptr);
    iniciado_ = false;
}

void GestorAplicacion::SetListaMisiones(ListaMisiones* lista) {
    if (lista == listaMisiones_) return;
    delete listaMisiones_;
    listaMisiones_ = lista;
}

namespace {
std::string Texto(const char* s) { return s ? s : ""; }
} // namespace

void GestorAplicacion::LanzaMision(const char* dir, const char* nombre, bool previa) {
    peticion_ = PeticionAplicacion();
    peticion_.tipo = PeticionAplicacion::kLanzaMision;
    peticion_.dir = Texto(dir);
    peticion_.nombre = Texto(nombre);
    peticion_.previa = previa;
    // The mission's introductory demo plays first, unless the mission is only being previewed.
    const char* rolling = (!previa && listaMisiones_) ? listaMisiones_->GetRolling(dir, nombre) : nullptr;
    if (rolling) {
        peticion_.fichero = rolling;
        peticion_.dirCapturas = "OUTPUT\\CAPTURAS\\";
    }
}

void GestorAplicacion::PideReiniciarMision(const char* dir, const char* nombre) {
    peticion_ = PeticionAplicacion();
    peticion_.tipo = PeticionAplicacion::kReiniciaMision;
    peticion_.dir = Texto(dir);
    peticion_.nombre = Texto(nombre);
}

void GestorAplicacion::PideGrabaDemo(const char* dir, const char* nombre, const char* fichero, int a, int b) {
    peticion_ = PeticionAplicacion();
    peticion_.tipo = PeticionAplicacion::kGrabaDemo;
    peticion_.dir = Texto(dir);
    peticion_.nombre = Texto(nombre);
    peticion_.fichero = Texto(fichero);
    peticion_.valores[0] = a;
    peticion_.valores[1] = b;
}

void GestorAplicacion::PideReproduceDemo(const char* fichero, const char* dirCapturas, int a, int b, int c, int d,
                                         int e) {
    peticion_ = PeticionAplicacion();
    peticion_.tipo = PeticionAplicacion::kReproduceDemo;
    peticion_.fichero = Texto(fichero);
    peticion_.dirCapturas = Texto(dirCapturas);
    const int valores[5] = {a, b, c, d, e};
    for (int i = 0; i < 5; i++) peticion_.valores[i] = valores[i];
}

void GestorAplicacion::PideCargaPartida(const char* nombre) {
    peticion_ = PeticionAplicacion();
    peticion_.tipo = PeticionAplicacion::kCargaPartida;
    peticion_.fichero = Texto(nombre);
}

void GestorAplicacion::PideGrabaPartida(const char* nombre) {
    peticion_ = PeticionAplicacion();
    peticion_.tipo = PeticionAplicacion::kGrabaPartida;
    peticion_.fichero = Texto(nombre);
}

void GestorAplicacion::Update() {
    // Adaptive framing needs a running single-player mission; none runs until the states exist.
    tiempos_.SetAdaptativo(false, GetFrameRate());
    if (g_MensajePantalla) g_MensajePantalla->Update();
}

void GestorAplicacion::Draw(GEAreaDibujo&) {
    const float F = GetFrameRate();
    if (!tiempos_.EmpiezaDibujo(F)) {
        int64_t antes = PlataformaContador();
        // The current state draws here once the states exist.
        tiempos_.MideDibujo(PlataformaContador() - antes, mediaPresent_, g_MilisegundosPorCuenta);
    }
    tiempos_.CierraDibujo(F);
    LimitaFps();
    MideFps();
}

void GestorAplicacion::FinFrameSinDibujo() {
    LimitaFps();
    MideFps();
}

void GestorAplicacion::LimitaFps() {
    float ms = float(double(PlataformaContador() - marcaLimitador_) * double(g_MilisegundosPorCuenta));
    DecisionLimitador d = tiempos_.Limitador(ms, GetFrameRate(), limitarFps, false, false);
    if (d.espera > 0.0f) EsperaMilisegundosFloat(d.espera);
    if (d.actualizaMarca) marcaLimitador_ = PlataformaContador();
}

void GestorAplicacion::MideFps() {
    int64_t ahora = PlataformaContador();
    cuentasUltimoFrame_ = ahora - selloUltimoFrame_;
    selloUltimoFrame_ = ahora;
    tiempos_.MideFps(cuentasUltimoFrame_, PlataformaFrecuencia(), g_MilisegundosPorCuenta);
}

float GestorAplicacion::GetTiempoFrame() const {
    return float(double(cuentasUltimoFrame_) / (double(PlataformaFrecuencia()) * 0.001));
}

bool GestorAplicacion::SetPantallaCompleta(bool activa) {
    return g_VentanaPrincipal ? g_VentanaPrincipal->SetPantallaCompleta(activa) : false;
}
