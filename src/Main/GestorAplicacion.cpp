// The application manager.
#include "Main/GestorAplicacion.h"

#include "Main/VentanaPrincipal.h"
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
    kMin_ = CalculaKminSalto(n);
    selloUltimoFrame_ = marcaLimitador_ = PlataformaContador();
    iniciado_ = true;
    return 0;
}

void GestorAplicacion::Destruye() { iniciado_ = false; }

void GestorAplicacion::Update() {
    if (g_MensajePantalla) g_MensajePantalla->Update();
}

void GestorAplicacion::Draw(GEAreaDibujo&) {
    LimitaFps();
    MideFps();
}

void GestorAplicacion::FinFrameSinDibujo() {
    LimitaFps();
    MideFps();
}

void GestorAplicacion::LimitaFps() {
    int64_t ahora = PlataformaContador();
    float msFrame = float(double(ahora - marcaLimitador_) * double(g_MilisegundosPorCuenta));
    calibracion_.CuentaFrame(msFrame);
    float espera = EsperaLimitador(msFrame, GetFrameRate(), limitarFps);
    if (espera > 0.0f) EsperaMilisegundosFloat(espera);
    marcaLimitador_ = PlataformaContador();
}

void GestorAplicacion::MideFps() {
    int64_t ahora = PlataformaContador();
    cuentasUltimoFrame_ = ahora - selloUltimoFrame_;
    selloUltimoFrame_ = ahora;
    if (cuentasUltimoFrame_ > 0) fps_ = float(double(PlataformaFrecuencia()) / double(cuentasUltimoFrame_));
}

float GestorAplicacion::GetTiempoFrame() const {
    return float(double(cuentasUltimoFrame_) / (double(PlataformaFrecuencia()) * 0.001));
}

bool GestorAplicacion::SetPantallaCompleta(bool activa) {
    return g_VentanaPrincipal ? g_VentanaPrincipal->SetPantallaCompleta(activa) : false;
}
