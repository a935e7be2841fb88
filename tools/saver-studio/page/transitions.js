// The 39 transitions by the names mksaver --transitions takes, with what the viewer
// sees. A manifest stores a transition as its type number minus one: the index here.
// The "Transition" select (id "transition") and the logo pictures' "Entrance" are
// made from this list; anything else that shows the transitions takes them from here.
export const transitions = [
  ['Immediate', 'the new picture shows at once'],
  ['WipeRight', 'revealed from the left edge toward the right'],
  ['WipeLeft', 'revealed from the right edge toward the left'],
  ['WipeDown', 'revealed from the top edge downward'],
  ['WipeUp', 'revealed from the bottom edge upward'],
  ['DiagonalFromTopLeft', 'a diagonal edge moves from the top-left corner'],
  ['DiagonalFromBottomRight', 'a diagonal edge moves from the bottom-right corner'],
  ['DiagonalFromBottomLeft', 'a diagonal edge moves from the bottom-left corner'],
  ['DiagonalFromTopRight', 'a diagonal edge moves from the top-right corner'],
  ['Dissolve', 'dissolves in through eight dither patterns'],
  ['OpenFromMiddleRow', 'two edges move from the middle row up and down'],
  ['CloseToMiddleRow', 'top and bottom edges move toward the middle row'],
  ['OpenFromMiddleColumn', 'two edges move from the middle column left and right'],
  ['CloseToMiddleColumn', 'left and right edges move toward the middle column'],
  ['BoxIn', 'a square frame closes from the outside toward the centre'],
  ['BoxOut', 'a rectangle grows from the centre'],
  ['SlideInFromLeft', 'the picture slides in from the left edge'],
  ['SlideInFromRight', 'the picture slides in from the right edge'],
  ['SlideInFromTop', 'the picture slides in from the top edge'],
  ['SlideInFromBottom', 'the picture slides in from the bottom edge'],
  ['StretchFromLeft', 'unfolds from its left edge, squeezed'],
  ['StretchFromRight', 'unfolds from its right edge, squeezed'],
  ['StretchFromTop', 'unfolds from its top edge, squeezed'],
  ['StretchFromBottom', 'unfolds from its bottom edge, squeezed'],
  ['PushRight', 'enters from the left, pushing the old one out to the right'],
  ['PushLeft', 'enters from the right, pushing the old one out to the left'],
  ['PushDown', 'enters from the top, pushing the old one down'],
  ['PushUp', 'enters from the bottom, pushing the old one up'],
  ['BlocksByRows', 'one block per frame, rows left to right, top to bottom'],
  ['BlocksByRowsFromRight', 'one block per frame, rows right to left, top to bottom'],
  ['BlocksByColumns', 'one block per frame, columns top to bottom, left to right'],
  ['BlocksByColumnsFromBottom', 'one block per frame, columns bottom to top, left to right'],
  ['ZoomIn', 'grows from its centre, keeping its proportions'],
  ['EllipseOut', 'an ellipse grows from the centre'],
  ['SweepFromLeft', 'a hand pivoted at the middle of the left edge sweeps a half turn'],
  ['SweepFromTop', 'a hand pivoted at the middle of the top edge sweeps a half turn'],
  ['SweepFromRight', 'a hand pivoted at the middle of the right edge sweeps a half turn'],
  ['SweepFromBottom', 'a hand pivoted at the middle of the bottom edge sweeps a half turn'],
  ['Clock', 'a clock hand from the centre sweeps a full turn from 12 o\'clock'],
].map(([name, meaning], stored) => ({ stored, name, meaning }));

// The block fills, whose blocks BgBlockX and BgBlockY size.
export const blockFills = new Set([28, 29, 30, 31]);
