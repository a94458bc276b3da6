// Frame timing arithmetic.
#include "Main/TemporizacionFrames.h"

// Works out when a frame's draw may be skipped, how long the limiter waits and what the frame rate
// is, from times handed in by the caller. EmpiezaDibujo, MideDibujo and CierraDibujo follow a
// draw, Limitador decides the wait, and MideFps updates the averages. Measured times U and D feed
// RecalculaSalto, whose K sets the pace of PatronSalto.
float CalculaKminSalto(int n) {
    if (n < 1) n = 1;
    float k = 1.0f + 1.0f / float(n);
    const float minimo = 25.0f / 24.0f;
    return k < minimo ? minimo : k;
}

void RecalculaSalto(float F, float U, float D, float kMin, float& N, float& K) {
    float u = U < 1.0f ? 1.0f : U;
    float d = D < 1.0f ? 1.0f : D;
    // The time left in a second after F updates, divided by the draw time. With F 25, U 10 and D
    // 50 this is (1000 - 250) / 50 = 15 draws, so K = 25 / (25 - 15) = 2.5.
    N = ((1000.0f / F) * F - u * F) / d;
    // Less than one draw to skip per second counts as none, which also keeps the division below
    // from a zero or negative divisor.
    if (F - N < 1.0f) {
        K = F;
    } else {
        K = F / (F - N);
        if (K < kMin) K = kMin;
    }
}

float EsperaLimitador(float msFrame, float F, bool limitadorActivo) {
    float periodo = 1000.0f / F;
    if (!limitadorActivo || msFrame >= periodo) return 0.0f;
    return periodo - msFrame;
}

bool CalibracionVelocidad::CuentaFrame(float msFrame, bool mision) {
    if (fase != 1 || !mision) return false;
    if (indice > 50) suma += msFrame;
    indice++;
    if (indice < 500) return false;
    float media = suma * (1.0f / 450.0f);
    fase = 2;
    // An average of 38.9 ms gives 3, 39 gives 2 and 49 gives 1.
    resultado = media < 39.0f ? 3 : (media < 49.0f ? 2 : 1);
    return true;
}

bool PatronSalto::Salta(float K, float F) {
    if (!(K < F)) return false;
    cuenta++;
    // With K and the threshold both at 2.5, draws 2, 5 and 7 are skipped. The equality test relies
    // on K being at least 1; a smaller step would let the count pass the threshold.
    if (cuenta != int(umbral)) return false;
    umbral += K;
    return true;
}

// An average of exactly 0 means no sample yet.
float MediaMovil(float media, float nuevo) { return media == 0.0f ? nuevo : (media + nuevo) * 0.5f; }

int32_t MediaPresent(int32_t media, int32_t nuevo) {
    return media == 0 ? nuevo : int32_t((int64_t(media) + int64_t(nuevo)) / 2);
}

void TemporizacionFrames::SetAdaptativo(bool activo, float F) {
    // Only the change from off to on resets the pattern, as this runs every update. K equal to F
    // makes Salta refuse to skip.
    if (activo && !adaptativo) {
        patron.Reinicia(F);
        N = K = F;
    }
    adaptativo = activo;
}

bool TemporizacionFrames::EmpiezaDibujo(float F) {
    dibujado = true;
    // Salta advances its count, so this must run once per frame.
    if (adaptativo && patron.Salta(K, F)) dibujado = false;
    return !dibujado;
}

void TemporizacionFrames::MideDibujo(int64_t cuentasDibujo, int64_t cuentasPresent, float msPorCuenta) {
    ultimoDibujo = float(cuentasDibujo + cuentasPresent) * msPorCuenta;
    D = MediaMovil(D, ultimoDibujo);
}

void TemporizacionFrames::CierraDibujo(float F) {
    contadorFrames++;
    if (contadorFrames % 25 != 0) return;
    if (adaptativo) {
        RecalculaSalto(F, U, D, kMin, N, K);
        // The old count and threshold belong to the old K, so the pattern starts again.
        patron.Reinicia(K);
    }
    marca25 = true;
}

DecisionLimitador TemporizacionFrames::Limitador(float msDesdeMarca, float F, bool limitador,
                                                 ContadorReproduccion* reproduccion, bool rapido,
                                                 bool misionCalibrada) {
    DecisionLimitador d;
    if (adaptativo) {
        // A skipped draw or a machine too slow for F: no waiting at all.
        if (!dibujado || K < F) return d;
    } else {
        // When Paso says no, the frame is neither waited for nor calibrated, and the mark stays
        // where it was.
        if (reproduccion && !reproduccion->Paso(rapido)) return d;
        d.calibracionTerminada = calibracion.CuentaFrame(msDesdeMarca, misionCalibrada);
    }
    d.espera = EsperaLimitador(msDesdeMarca, F, limitador);
    d.actualizaMarca = true;
    return d;
}

void TemporizacionFrames::MideFps(int64_t cuentasFrame, int64_t frecuencia, float msPorCuenta) {
    if (!adaptativo) {
        if (cuentasFrame > 0) fps = float(double(frecuencia) / double(cuentasFrame));
        marca25 = false;
        return;
    }
    // A skipped frame has no draw of its own, and subtracting the last one's time would falsify U.
    if (dibujado) {
        float actualizacion = float(cuentasFrame) * msPorCuenta - ultimoDibujo;
        if (!(actualizacion > 0.0f)) actualizacion = 0.0f;
        U = MediaMovil(U, actualizacion);
    }
    if (marca25) {
        if (framesAcumulados > 0 && cuentasAcumuladas / framesAcumulados > 0)
            fps = float(double(frecuencia) / double(cuentasAcumuladas / framesAcumulados));
        // The marked frame closes the previous stretch and is the first of the next.
        cuentasAcumuladas = cuentasFrame;
        framesAcumulados = 1;
    } else {
        cuentasAcumuladas += int64_t(uint32_t(cuentasFrame));
        framesAcumulados++;
    }
    marca25 = false;
}
