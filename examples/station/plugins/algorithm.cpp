// The default algorithm: every patch of pixels darker than a threshold is a defect. It frames each
// in the window and tells the host how many there are.

#include "../engine.h"

#include <kx/algorithm.h>
#include <kx/enums.h>

#include <vector>

namespace {

constexpr int kDefaultThreshold = 100;
constexpr QMargins kFrameMargins(8, 8, 8, 8);

/// The bounds of each connected patch of dark pixels. It paints over them in a copy of its own.
std::vector<QRect> findDarkPatches(QImage gray, int threshold)
{
    std::vector<QPoint> pending;
    const auto takeIfDark = [&](QPoint point) {
        if (gray.valid(point) && gray.constScanLine(point.y())[point.x()] < qMin(threshold, 255)) {
            gray.scanLine(point.y())[point.x()] = 255;
            pending.push_back(point);
        }
    };

    std::vector<QRect> patches;
    for (int y = 0; y < gray.height(); ++y) {
        for (int x = 0; x < gray.width(); ++x) {
            QRect patch;
            for (takeIfDark({x, y}); !pending.empty();) {
                const QPoint point = pending.back();
                pending.pop_back();
                patch |= QRect(point, point);
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)})
                    takeIfDark(point + step);
            }
            if (!patch.isNull())
                patches.push_back(patch);
        }
    }
    return patches;
}

class SpotFinder : public IAlgorithm
{
public:
    int IProcess(IImageObject* image, const int& algorithmId, IDetectorEngine* engine) override
    {
        if (image->IGetImageFormat() != emImageFormatGray8)
            return 0;

        // The first frame stores the default, so the option shows up in the algorithm's file.
        const int threshold = engine->options(algorithmId)->IGetInt("threshold", kDefaultThreshold);
        const std::vector<QRect> defects = findDarkPatches(image->IGetImage(), threshold);

        for (const QRect& defect : defects) {
            const QRectF box = defect + kFrameMargins;
            const double shape[] = {box.x(), box.y(), box.width(), box.height()};
            image->IDrawShape(emShapeRectangle, shape, sizeof(shape));
        }
        image->ISendMessageMap({{kDefectsKey, static_cast<int>(defects.size())},
                                {kMeterKey, image->IGetMeterValue()}});
        return 1;
    }
};

} // namespace

KX_EXPORT IAlgorithm* Algorithm_Create(IDetectorEngine* /*engine*/)
{
    return new SpotFinder;
}

KX_EXPORT void Algorithm_Delete(IAlgorithm* algorithm)
{
    delete algorithm;
}
