// The application manager.
#include "Main/GestorAplicacion.h"

#include "Main/VentanaPrincipal.h"
#include "Plataforma/Reloj.h"
#include "Sonido/MapeadorInput.h"
#include "utils/Memoria.h"
#include "utils/MensajePantalla.h"
#include "utils/Opciones.h"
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
    if (iniciado_) Destruye();
    mapeador_ = CreaObjeto<MapeadorInput>();
    if (!mapeador_ || mapeador_->Carga() != 0) {
        Destruye();
        return 1;
    }
    // A stored calibration result: the calibration does not run again.
    if (g_Opciones && g_Opciones->tipoCpu != 0) {
        tiempos_.calibracion.resultado = g_Opciones->tipoCpu;
        tiempos_.calibracion.fase = 3;
    }
    int n = g_ParametrosGlobales ? g_ParametrosGlobales->GetInt("GESTOR_APLICACION", "NUMEROMAXIMODERUNSINPINTAR", 24)
                                 : 24;
    tiempos_.kMin = CalculaKminSalto(n);
    selloUltimoFrame_ = marcaLimitador_ = PlataformaContador();
    iniciado_ = true;
    return 0;
}

void GestorAplicacion::Destruye() {
    DestruyeObjeto(mapeador_);
    iniciado_ = false;
}

void GestorAplicacion::ResetMapeo() {
    if (mapeador_) mapeador_->ResetListas();
}

int GestorAplicacion::RecargaMapeo() { return mapeador_ ? mapeador_->Carga() : 1; }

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
    // The calibration's choice reaches the options file at once.
    if (d.calibracionTerminada && g_Opciones) g_Opciones->SetResultadoCalibracion(tiempos_.calibracion.resultado);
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
