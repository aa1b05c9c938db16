import x from "./a.css";
const s = `a.css ${"a.css"}`; // a.css
